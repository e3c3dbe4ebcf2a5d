#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "progress/GameData.h"
#include "progress/GameDataFile.h"

namespace tl::fuzz {

// The save record from the file (GameData.dat) and from the cloud save's JSON: whatever the
// bytes, a record is read whole or refused with a reason, and a record read writes back to
// the same record.
int SaveData(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const GameDataFile::Decoded decoded = GameDataFile::Decode(bytes);
    if (decoded.record) {
        const GameDataFile::Decoded again = GameDataFile::Decode(GameDataFile::Encode(*decoded.record));
        if (!again.record || !(*again.record == *decoded.record)) std::abort();
    } else if (decoded.problem.empty()) {
        std::abort();
    }
    if (const auto record = GameData::FromJson(bytes)) {
        const auto back = GameData::FromJson(record->ToJson());
        if (!back || !(*back == *record)) std::abort();
    }
    return 0;
}

}  // namespace tl::fuzz
