/*
 * Packs the record into a framed, checksummed byte string and unpacks it again. Encode builds the
 * payload first, puts the header before it and the checksum after it. Decode goes from the outside
 * in: size, magic, version, payload size, checksum, and only then the fields, which a
 * bounds-checked reader takes in the order Encode wrote them. Any change to one side's field order
 * or widths needs the same change on the other, and a new format version.
 */
#include "progress/GameDataFile.h"

#include <array>

namespace {

// Magic, format version and payload size, so the payload starts at byte 12.
constexpr std::size_t kHeaderSize = 4 + 4 + 4;
constexpr std::size_t kChecksumSize = 4;

// Each entry is the effect of one byte value on the checksum, worked out bit by bit with the
// polynomial in reflected form, so that Crc32 can take a whole byte per step.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Shifts instead of copying memory, so the order does not depend on the machine: 0x01020304 is
// written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Does not check the range: the caller must know that four bytes exist from `at` on. The unsigned
// char cast stops a byte above 127 from spreading its sign over the higher bits.
std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return v;
}

// Reads the payload front to back; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool U8(std::uint8_t& out) {
        if (left() < 1) return false;
        out = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U32(std::uint32_t& out) {
        if (left() < 4) return false;
        out = GetU32(bytes_, at_);
        at_ += 4;
        return true;
    }
    // The length is compared with what is left before anything is copied, so a huge damaged length
    // costs no memory.
    bool Bytes(std::size_t n, std::string& out) {
        if (left() < n) return false;
        out.assign(bytes_.substr(at_, n));
        at_ += n;
        return true;
    }
    // The reads advance only after their check, so at_ stays within the size and this subtraction
    // cannot wrap round.
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

GameDataFile::Decoded Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

// Starts from all ones and inverts at the end, as zlib does; empty input gives 0.
std::uint32_t GameDataFile::Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string GameDataFile::Encode(const GameData& record) {
    std::string payload;
    payload.push_back(static_cast<char>(record.isPromoCodeApplied ? 1 : 0));
    payload.push_back(static_cast<char>(record.isRated ? 1 : 0));
    // A negative version keeps its bits, -1 being stored as 0xFFFFFFFF, and Decode's signed cast
    // brings it back.
    PutU32(payload, static_cast<std::uint32_t>(record.miniMoregamesVersion));
    PutU32(payload, static_cast<std::uint32_t>(record.miniMoregames.size()));
    for (const std::string& id : record.miniMoregames) {
        PutU32(payload, static_cast<std::uint32_t>(id.size()));
        payload += id;
    }

    std::string out;
    out.reserve(kHeaderSize + payload.size() + kChecksumSize);
    out += kMagic;
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
    // The argument is worked out before the call appends anything, so the checksum covers the
    // header and payload but not itself.
    PutU32(out, Crc32(out));
    return out;
}

GameDataFile::Decoded GameDataFile::Decode(std::string_view bytes) {
    // This must come first: the fixed-offset reads below and the subtraction in the payload size
    // test rely on at least 16 bytes.
    if (bytes.size() < kHeaderSize + kChecksumSize) {
        return Refuse("file is too short (" + std::to_string(bytes.size()) + " bytes)");
    }
    if (bytes.substr(0, 4) != kMagic) return Refuse("not a save-data file (wrong magic number)");
    const std::uint32_t version = GetU32(bytes, 4);
    if (version != kFormatVersion) return Refuse("unknown format version " + std::to_string(version));
    const std::uint32_t payloadSize = GetU32(bytes, 8);
    // A record with an empty list has a payload of 1 + 1 + 4 + 4 = 10 bytes in a file of 26, and
    // 26 - 12 - 4 gives 10 again.
    if (static_cast<std::uint64_t>(payloadSize) != bytes.size() - kHeaderSize - kChecksumSize) {
        return Refuse("payload size " + std::to_string(payloadSize) + " does not match the file size " +
                      std::to_string(bytes.size()));
    }
    const std::size_t checked = bytes.size() - kChecksumSize;
    if (Crc32(bytes.substr(0, checked)) != GetU32(bytes, checked)) return Refuse("checksum mismatch");

    Reader in(bytes.substr(kHeaderSize, payloadSize));
    GameData record;
    std::uint8_t promo = 0;
    std::uint8_t rated = 0;
    std::uint32_t listVersion = 0;
    std::uint32_t count = 0;
    if (!in.U8(promo) || !in.U8(rated) || !in.U32(listVersion) || !in.U32(count)) return Refuse("payload is cut short");
    if (promo > 1 || rated > 1) return Refuse("a flag holds a value other than 0 or 1");
    record.isPromoCodeApplied = promo == 1;
    record.isRated = rated == 1;
    record.miniMoregamesVersion = static_cast<std::int32_t>(listVersion);
    // Each entry needs at least its length field: a count beyond that is damage, and is
    // caught before anything is reserved for it.
    if (count > in.left() / 4) return Refuse("entry count " + std::to_string(count) + " exceeds the payload");
    record.miniMoregames.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        std::string id;
        if (!in.U32(length) || !in.Bytes(length, id)) return Refuse("entry " + std::to_string(i) + " is cut short");
        record.miniMoregames.push_back(std::move(id));
    }
    // The entries must use up the payload exactly.
    if (in.left() != 0) return Refuse(std::to_string(in.left()) + " stray bytes after the last entry");
    return {std::move(record), {}};
}
