#pragma once

#include "platform/Color.h"

#include <map>
#include <string>

// A named group of class operations: colours from 0..255 components, and their dictionary form.
struct UIColorTools {
    static platform::Color colorFromRed(int red, int green, int blue, float alpha);
    static platform::Color colorFromDictionary(const std::map<std::string, std::string>& dictionary);
    static const std::map<std::string, std::string> dictionaryFromRed(int red, int green, int blue, int alpha);
};
