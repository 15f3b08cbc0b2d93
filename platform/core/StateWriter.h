// What a component shows an observer of its state (the headless mode's dump): named values,
// objects and lists, written in the order the observer is to list them. The component says
// what it holds; the observer decides how it is kept (JSON, for the dump).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Vec3.h"

namespace tt {

class StateWriter {
public:
    virtual ~StateWriter() = default;

    // A value under `key` in the open object, or the next item of the open list (key ignored).
    virtual void Write(std::string_view key, bool value) = 0;
    virtual void Write(std::string_view key, int value) = 0;
    virtual void Write(std::string_view key, std::size_t value) = 0;
    virtual void Write(std::string_view key, float value) = 0;
    virtual void Write(std::string_view key, const std::string& value) = 0;
    virtual void Write(std::string_view key, Vec3 value) = 0;  ///< [x, y, z]
    virtual void WriteNull(std::string_view key) = 0;
    void Write(std::string_view key, const char* value) { Write(key, std::string(value)); }

    /// Opens an object (or a list) under `key`; what follows goes into it until its End.
    virtual void BeginObject(std::string_view key) = 0;
    virtual void BeginList(std::string_view key) = 0;
    virtual void End() = 0;
};

}  // namespace tt
