#pragma once
// How a time played reads on the screens: "MM:SS", "H:MM:SS" from an hour.

#include <string>

namespace PlayTime {

std::string Format(float seconds);

}  // namespace PlayTime
