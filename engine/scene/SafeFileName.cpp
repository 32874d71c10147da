/*
 * Tests names against a set of refused bytes and rewrites a failing one into a bounded form that
 * ends in a hash of the full original.
 */
#include "scene/SafeFileName.h"

#include <cstdint>
#include <cstdio>

namespace Vantric {

namespace {

// Takes an unsigned byte, so bytes from 0x80 up, as in UTF-8 text, pass.
bool Refused(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '<' || c == '>' || c == ':' || c == '"' ||
           c == '|' || c == '?' || c == '*';
}

std::uint32_t Fnv1a(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

}  // namespace

bool SafeFileName::IsSafe(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > maxLength) {
        return false;
    }
    for (unsigned char c : name) {
        if (Refused(c)) {
            return false;
        }
    }
    return true;
}

std::string SafeFileName::For(const std::string& name)
{
    if (IsSafe(name)) {
        return name;
    }
    // 191 bytes of name plus "~" and eight hex digits make exactly 200. An empty name becomes
    // "~811c9dc5", the hash's start value.
    std::string mapped = name.substr(0, maxLength - 9);
    for (char& c : mapped) {
        if (Refused(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    char suffix[10];
    std::snprintf(suffix, sizeof suffix, "~%08x", Fnv1a(name));
    return mapped + suffix;
}

}  // namespace Vantric
