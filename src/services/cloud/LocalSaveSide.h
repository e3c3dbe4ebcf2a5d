#pragma once

#include <string>

#include "progress/GameData.h"

// What the cloud save needs of the local save: the record in use as JSON, and taking a
// record over (it becomes the one in use and is written to the local file at once).
class LocalSaveSide {
public:
    virtual ~LocalSaveSide() = default;
    // The record in use, or the file's when none is loaded; empty when there is neither.
    virtual std::string Text() = 0;
    virtual void Adopt(const GameData& record) = 0;
};
