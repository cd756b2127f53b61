/*
 * Journals are held by reference, so several probes can share one and its entries show the order
 * in which calls reached them. The overrides hand a label to Write, which puts the probe's name in
 * front.
 */
#pragma once
// A behaviour that writes every lifecycle call into a journal: "name.Awake", "name.Update" ...
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"

namespace rbtest {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
 public:
  Probe(Journal& o_journal, std::string i_name) : _journal(o_journal), _name(std::move(i_name)) {}

  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void Update() override {
    if (_logUpdates) Write("Update");
  }
  void LateUpdate() override {
    if (_logUpdates) Write("LateUpdate");
  }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }
  void OnApplicationPause(bool i_paused) override { Write(i_paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Write("Quit"); }

  void Write(const std::string& i_what) { _journal.push_back(_name + "." + i_what); }
  void LogUpdates(bool i_on) { _logUpdates = i_on; }

 private:
  // Not owned: the journal must outlive the probe, since OnDestroy still writes to it.
  Journal& _journal;
  std::string _name;
  // Silences only the two per-frame calls; the other lifecycle calls are still written.
  bool _logUpdates = true;
};

}  // namespace rbtest
