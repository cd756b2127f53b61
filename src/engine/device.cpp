/*
 * Keeps one process-wide record of device facts, requests and handlers, which the static methods
 * read and write. Facts flow in through the setters and are only handed back by the getters. Quit
 * and restart requests flow the other way: they just raise a flag that the front end has to poll.
 * Nothing locks the record, so the calls belong on one thread.
 */
#include "engine/device.hpp"

#include <utility>

namespace engine {
namespace {
struct DeviceState {
  float batteryLevel = -1.f;
  bool backKeyDown = false;
  NetworkReachability reachability = NetworkReachability::VIA_LOCAL_AREA;
  std::function<void(const std::string&)> openURL;
  std::string lastURL;
  std::string version = "1.0.0";
  int width = 720;
  int height = 1280;
  float dpi = 320.f;
  int targetFrameRate = -1;
  int vSyncCount = 0;
  bool quitRequested = false;
  bool restartRequested = false;
  std::string clipboard;
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;
  std::string language = "en";
};
// Built on the first call, so a static initializer elsewhere may already use Device.
DeviceState& State() {
  static DeviceState state;
  return state;
}
}  // namespace

float Device::batteryLevel() { return State().batteryLevel; }
void Device::SetBatteryLevel(float i_level) { State().batteryLevel = i_level; }

bool Device::backKeyDown() { return State().backKeyDown; }
void Device::SetBackKeyDown(bool i_down) { State().backKeyDown = i_down; }

NetworkReachability Device::networkReachability() { return State().reachability; }
void Device::SetNetworkReachability(NetworkReachability i_reachability) {
  State().reachability = i_reachability;
}

void Device::OpenURL(const std::string& i_url) {
  // Recorded before the handler runs, so the handler already sees the new address in
  // lastOpenedURL, and the address is kept when no handler is set.
  State().lastURL = i_url;
  if (State().openURL) State().openURL(i_url);
}
void Device::SetOpenURLHandler(std::function<void(const std::string&)> i_handler) {
  State().openURL = std::move(i_handler);
}
// The reference points into the shared record: the next OpenURL or ResetFake changes the text
// behind it, so copy it to keep it.
const std::string& Device::lastOpenedURL() { return State().lastURL; }

const std::string& Device::applicationVersion() { return State().version; }
void Device::SetApplicationVersion(std::string i_version) { State().version = std::move(i_version); }

int Device::screenWidth() { return State().width; }
int Device::screenHeight() { return State().height; }
float Device::dpi() { return State().dpi; }
void Device::SetScreen(int i_width, int i_height, float i_dpi) {
  State().width = i_width;
  State().height = i_height;
  State().dpi = i_dpi;
}

int Device::targetFrameRate() { return State().targetFrameRate; }
void Device::SetTargetFrameRate(int i_fps) { State().targetFrameRate = i_fps; }
int Device::vSyncCount() { return State().vSyncCount; }
void Device::SetVSyncCount(int i_count) { State().vSyncCount = i_count; }

void Device::Quit() { State().quitRequested = true; }
bool Device::quitRequested() { return State().quitRequested; }

void Device::RequestRestart() { State().restartRequested = true; }
// Stays true until ClearRestart or ResetFake; whoever carries out the restart has to clear it, or
// the next poll sees the same request again.
bool Device::restartRequested() { return State().restartRequested; }
void Device::ClearRestart() { State().restartRequested = false; }

std::string Device::GetClipboardText() {
  // Each direction tests its own handler, so install both or neither: with one alone, reads and
  // writes would go to different clipboards.
  return State().getClipboard ? State().getClipboard() : State().clipboard;
}
void Device::SetClipboardText(const std::string& i_text) {
  if (State().setClipboard) {
    State().setClipboard(i_text);
  } else {
    State().clipboard = i_text;
  }
}
void Device::SetClipboardHandlers(std::function<std::string()> i_get, std::function<void(const std::string&)> i_set) {
  State().getClipboard = std::move(i_get);
  State().setClipboard = std::move(i_set);
}

const std::string& Device::systemLanguage() { return State().language; }
void Device::SetSystemLanguage(std::string i_code) { State().language = std::move(i_code); }

void Device::EndFrame() { State().backKeyDown = false; }
// Also drops the handlers, the clipboard text and pending quit or restart requests.
void Device::ResetFake() { State() = DeviceState{}; }

}  // namespace engine
