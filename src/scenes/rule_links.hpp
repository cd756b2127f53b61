#pragma once
// RuleLinks: the rules below the screens reach them through hooks (an alert, a floating text,
// the scene change of a rebirth) and the battle's areas through another; this installs every
// one of them. Called by GameSetup::RegisterCore, again after each static reset.
namespace rb {

class RuleLinks {
 public:
  static void Install();
};

}  // namespace rb
