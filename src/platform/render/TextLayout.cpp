#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"

namespace tl {
namespace {

bool IsTagName(std::string_view tag) {
    std::string_view name = tag;
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    const std::size_t end = name.find_first_of("= ");
    if (end != std::string_view::npos) name = name.substr(0, end);
    return name == "b" || name == "i" || name == "color" || name == "size" || name == "material" || name == "quad";
}

// Splits on spaces, keeping the spaces with the word before them.
std::vector<std::string_view> Words(std::string_view paragraph) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= paragraph.size(); ++i) {
        if (i == paragraph.size() || paragraph[i] == ' ') {
            std::size_t end = i;
            while (end < paragraph.size() && paragraph[end] == ' ') ++end;
            if (end > start) out.push_back(paragraph.substr(start, end - start));
            start = end;
            i = end > i ? end - 1 : i;
        }
    }
    return out;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Cuts a word too long for a line at the last character that fits (at least one).
std::size_t FitPrefix(Font& font, std::string_view word, float pixelSize, float width) {
    std::size_t best = 0;
    std::size_t i = 0;
    while (i < word.size()) {
        std::size_t next = i + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
        if (font.MeasureWidth(word.substr(0, next), pixelSize) > width && best > 0) break;
        best = next;
        i = next;
    }
    return std::max<std::size_t>(best, 1);
}

}  // namespace

std::string TextLayout::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos && IsTagName(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<std::string> TextLayout::Wrap(Font& font, std::string_view text, float pixelSize, float width, bool wrap) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!wrap || font.MeasureWidth(paragraph, pixelSize) <= width) {
            lines.emplace_back(TrimRight(paragraph));
        } else {
            std::string line;
            for (std::string_view word : Words(paragraph)) {
                std::string candidate = line + std::string(TrimRight(word));
                if (line.empty() || font.MeasureWidth(candidate, pixelSize) <= width) {
                    line += word;
                } else {
                    lines.emplace_back(TrimRight(line));
                    line = std::string(word);
                }
                // A single word wider than the box is cut where it must be.
                while (font.MeasureWidth(TrimRight(line), pixelSize) > width && TrimRight(line).size() > 1) {
                    const std::size_t cut = FitPrefix(font, line, pixelSize, width);
                    if (cut >= TrimRight(line).size()) break;
                    lines.push_back(line.substr(0, cut));
                    line = line.substr(cut);
                }
            }
            lines.emplace_back(TrimRight(line));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

TextLayout::Result TextLayout::Layout(Font& font, std::string_view text, const Settings& s) {
    Result result;
    const bool wrap = s.horizontal == HorizontalWrapMode::Wrap;
    const float boxW = std::max(s.box.x, 1.0f);
    const float boxH = std::max(s.box.y, 1.0f);

    auto linesAt = [&](float px) { return Wrap(font, text, px, boxW, wrap); };
    auto blockHeight = [&](float px, std::size_t n) {
        const float lineH = font.LineHeight(px) * s.lineSpacing;
        return static_cast<float>(n > 0 ? n - 1 : 0) * lineH + (font.Ascent(px) - font.Descent(px));
    };
    auto widestWord = [&](float px) {
        float widest = 0.0f;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find_first_of(" \n", start);
            if (end == std::string_view::npos) end = text.size();
            widest = std::max(widest, font.MeasureWidth(text.substr(start, end - start), px));
            start = end + 1;
        }
        return widest;
    };
    // All of the text inside the box, and no word cut in two.
    auto fits = [&](float px) {
        if (wrap && widestWord(px) > boxW) return false;  // as strict as Wrap, which would cut it
        const std::vector<std::string> lines = linesAt(px);
        if (blockHeight(px, lines.size()) > boxH + 0.5f) return false;
        for (const std::string& l : lines)
            if (font.MeasureWidth(l, px) > boxW + 0.5f) return false;
        return true;
    };

    float px = s.pixelSize;
    if (s.bestFit) {
        // The largest whole size that fits, searched between the limits.
        int lo = static_cast<int>(std::floor(std::max(1.0f, s.minSize)));
        int hi = static_cast<int>(std::floor(std::max(s.maxSize, static_cast<float>(lo))));
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = static_cast<float>(best);
    }
    if (!s.bestFit && wrap && px > 0.0f) {
        // A word a little too wide for its box reads better a little smaller than broken in two.
        const float widest = widestWord(px);
        // (A hair under the exact share, so that rounding in the widths never cuts it after all.)
        if (widest > boxW) px = std::max(px * boxW / widest * 0.998f, px * kSmallestShrink);
    }
    // A text whose own lines already overflow its box was cut there by whoever wrote it; one
    // that only wraps to more lines than the box holds is longer than the box was made for (a
    // translation, mostly).
    const std::size_t ownLines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!s.bestFit && px > 0.0f && blockHeight(px, ownLines) <= boxH + 0.5f && !fits(px)) {
        // The largest size down to the floor at which all of it fits. When even the floor is
        // not enough the size stays and the text is cut at the box, never drawn beyond it.
        const float smallest = s.pixelSize * kSmallestShrink;
        if (smallest < px && fits(smallest)) {
            float lo = smallest, hi = px;
            for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
                const float mid = (lo + hi) * 0.5f;
                (fits(mid) ? lo : hi) = mid;
            }
            px = lo;
        }
    }
    result.pixelSize = px;
    if (px <= 0.0f) return result;

    std::vector<std::string> lines = linesAt(px);
    const float lineH = font.LineHeight(px) * s.lineSpacing;
    if (s.vertical == VerticalWrapMode::Truncate) {
        std::size_t keep = 1;
        while (keep < lines.size() && blockHeight(px, keep + 1) <= boxH + 0.5f) ++keep;
        lines.resize(std::min(keep, lines.size()));
    }

    const int a = static_cast<int>(s.anchor);
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const float block = blockHeight(px, lines.size());
    float top = boxH;
    if (row == 1) top = (boxH + block) * 0.5f;
    if (row == 2) top = block;
    float baseline = top - font.Ascent(px);
    for (const std::string& l : lines) {
        Line line;
        line.text = l;
        line.width = font.MeasureWidth(l, px);
        float x = 0.0f;
        if (column == 1) x = (boxW - line.width) * 0.5f;
        if (column == 2) x = boxW - line.width;
        line.origin = {x, baseline};
        result.lines.push_back(std::move(line));
        baseline -= lineH;
    }
    return result;
}

}  // namespace tl
