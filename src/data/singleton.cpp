/*
 * Shortens a type's name for messages and passes reset functions on to the engine's list.
 */
#include "data/singleton.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/static_resets.hpp"

namespace rb {

std::string ReadableTypeName(const std::type_info& i_type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(i_type.name(), nullptr, nullptr, &status);
  // The name is copied into a string before the buffer that __cxa_demangle allocated is freed; if
  // demangling failed, the raw name stands in.
  std::string full = (status == 0 && demangled != nullptr) ? demangled : i_type.name();
  std::free(demangled);
  // Cut the template arguments, then the namespaces: "rb::InfoManager<rb::ObjInfo>" -> "InfoManager".
  if (const auto angle = full.find('<'); angle != std::string::npos) {
    full.erase(angle);
  }
  if (const auto colons = full.rfind("::"); colons != std::string::npos) {
    full.erase(0, colons + 2);
  }
  return full;
}

namespace detail {

void RegisterStaticReset(void (*i_reset)()) { engine::StaticResets::Register(i_reset); }

}  // namespace detail

}  // namespace rb
