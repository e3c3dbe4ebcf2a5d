/*
 * Checks downloaded bytes, stores them, and later tells whether a stored picture may be shown.
 * Store relies on Refusal, which runs its tests from cheap to costly: byte count, closing marker,
 * header size, then a full decode. Usable repeats just the size and header tests, because whatever
 * Store put in place has already been decoded once. The byte cap also keeps the length well within
 * int, which the decoder's calls take.
 */
#include "services/promo/PromoPictures.h"

#include <cstdint>
#include <fstream>
#include <system_error>

// A copy of the decoder of our own, with internal linkage (as the renderer keeps its own): the
// header check needs stbi_info, which the renderer's copy does not export.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/storage/AppData.h"

namespace {

// The bytes are compared as unsigned char, since plain char may be signed and a value such as 0xFF
// would then never match.
bool StartsWith(const std::string& bytes, std::initializer_list<unsigned char> magic) {
    if (bytes.size() < magic.size()) return false;
    std::size_t i = 0;
    for (unsigned char m : magic)
        if (static_cast<unsigned char>(bytes[i++]) != m) return false;
    return true;
}

// The decoder fills a cut JPEG with grey and a PNG's last chunks are optional to it, so a
// picture cut short in transit can decode "fine". Whole files end with their closing marker.
std::string CutShort(const std::string& bytes) {
    // For a JPEG, end is the length without trailing zero bytes: a file ending FF D9 00 00 steps
    // back two and passes. A PNG gets no such allowance and must end exactly with its marker.
    if (StartsWith(bytes, {0xFF, 0xD8})) {
        std::size_t end = bytes.size();
        while (end > 0 && bytes[end - 1] == '\0') --end;  // some encoders pad after the marker
        if (end < 4 || static_cast<unsigned char>(bytes[end - 2]) != 0xFF || static_cast<unsigned char>(bytes[end - 1]) != 0xD9)
            return "the JPEG picture is cut short";
    } else if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) {
        // The IEND chunk carries no data, so its checksum is the same in every PNG and the last
        // eight bytes can be compared as a constant.
        static const std::string iend("IEND\xAE\x42\x60\x82", 8);
        if (bytes.size() < 20 || bytes.compare(bytes.size() - 8, 8, iend) != 0) return "the PNG picture is cut short";
    } else {
        return "not a JPEG or PNG picture";
    }
    return {};
}

// Both caps matter: 2048x1536 is 3,145,728 pixels and just passes, while 2048x2048 keeps each side
// within the limit and is refused for its area. The product is taken as long long so large header
// values do not overflow int.
std::string SizeRefusal(int w, int h) {
    if (w > PromoPictures::kMaxSide || h > PromoPictures::kMaxSide ||
        static_cast<long long>(w) * h > PromoPictures::kMaxPixels) {
        return "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, over the cap of " +
               std::to_string(PromoPictures::kMaxSide) + " a side";
    }
    return {};
}

}  // namespace

std::filesystem::path PromoPictures::MenuAdFile() { return tl::AppData::Folder() / "velmora_ad.jpg"; }

std::filesystem::path PromoPictures::SlideFile(int index) {
    return tl::AppData::Folder() / ("AD" + std::to_string(index) + ".jpg");
}

std::filesystem::path PromoPictures::IconFile(int index) {
    return tl::AppData::Folder() / ("AD" + std::to_string(index) + "_I.png");
}

std::filesystem::path PromoPictures::ExitGameFile() { return tl::AppData::Folder() / "ExitGame.jpg"; }

std::string PromoPictures::Sprite(const std::filesystem::path& file) { return "file://" + file.string(); }

std::string PromoPictures::Refusal(const std::string& bytes) {
    if (bytes.empty()) return "the answer is empty";
    if (bytes.size() > kMaxBytes)
        return "the picture is " + std::to_string(bytes.size()) + " bytes, over the cap of " + std::to_string(kMaxBytes);
    if (std::string cut = CutShort(bytes); !cut.empty()) return cut;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int w = 0, h = 0, channels = 0;
    // The header first: a huge picture is refused before anything is decoded.
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels))
        return std::string("not a readable picture (") + stbi_failure_reason() + ")";
    if (std::string big = SizeRefusal(w, h); !big.empty()) return big;
    // The pixels are thrown away at once; the decode is there to prove that the body can be read,
    // which the header alone cannot show.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!decoded) return std::string("not a readable picture (") + stbi_failure_reason() + ")";
    stbi_image_free(decoded);
    return {};
}

std::string PromoPictures::Store(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::string refusal = Refusal(bytes);
    if (!refusal.empty()) {
        // An empty or refused answer clears the slot, whereas the write errors below leave the
        // earlier picture where it was.
        std::filesystem::remove(file, ec);
        return refusal;
    }
    std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary file sits in the same folder as the target, so the rename stays on one file
    // system.
    std::filesystem::path temp = file;
    temp += ".part";
    {
        // The inner block closes the stream before the rename. A folder that could not be created
        // also shows up here, as a failed open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return "cannot write " + temp.string();
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot put the picture in place as " + file.string();
    }
    return {};
}

bool PromoPictures::Usable(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overloads report a missing or unreadable file as false instead of throwing
    // into the screen that asks.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxBytes) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels)) return false;
    return SizeRefusal(w, h).empty();
}
