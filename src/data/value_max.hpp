#pragma once
// A value with a ceiling: the rocks' hit points and the HP bar.

namespace rb {

class ValueMax {
 public:
  double Value() const { return _value; }
  // Never above the ceiling.
  void SetValue(double i_value) { _value = i_value < _max ? i_value : _max; }

  double Max() const { return _max; }
  void SetMax(double i_max) { _max = i_max; }

  // Share of the ceiling reached; 0 while there is no ceiling.
  double Rate() const { return _max > 0.0 ? _value / _max : 0.0; }

  // Stores both as given, without clamping.
  void Set(double i_value, double i_max) {
    _value = i_value;
    _max = i_max;
  }

 private:
  double _value = 0.0;
  double _max = 0.0;
};

}  // namespace rb
