/*
 * Turns the server's time text into a DateTime and back, moves a DateTime by seconds and reads the
 * device clock. Parsing trims the text, splits it at "#", then each half at its own separator, and
 * converts the six parts to numbers before checking them as a date and time. Calendar arithmetic
 * is left to std::chrono, with no time zone applied.
 */
#include "services/ServerTime.h"

#include <chrono>
#include <ctime>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace {

// Keeps empty pieces, so "5--2021" split at '-' gives three parts with an empty middle that Number
// then refuses. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Digits only, at most nine of them, so no part can overflow.
std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<DateTime> StringToDateTime(const std::string& text) {
    const auto halves = Split(Trimmed(text), '#');
    if (halves.size() != 2) return std::nullopt;
    const auto date = Split(halves[0], '-');
    const auto time = Split(halves[1], ':');
    if (date.size() != 3 || time.size() != 3) return std::nullopt;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        const auto n = Number(i < 3 ? date[static_cast<std::size_t>(i)] : time[static_cast<std::size_t>(i - 3)]);
        if (!n) return std::nullopt;
        values[i] = *n;
    }
    // The text runs day first and DateTime year first: 05-03-2021#07:08:09 gives values {5, 3,
    // 2021, 7, 8, 9} and the DateTime {2021, 3, 5, 7, 8, 9}.
    DateTime d{values[2], values[1], values[0], values[3], values[4], values[5]};
    namespace c = std::chrono;
    const c::year_month_day ymd{c::year{d.year}, c::month{static_cast<unsigned>(d.month)}, c::day{static_cast<unsigned>(d.day)}};
    if (d.year < 1 || d.year > 9999 || !ymd.ok()) return std::nullopt;
    // Number yields no negatives, so upper limits are enough here; a leap second written as 60 is
    // refused.
    if (d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    return d;
}

DateTime DateTime::PlusSeconds(long long seconds) const {
    namespace c = std::chrono;
    const c::sys_days days{c::year_month_day{c::year{year}, c::month{static_cast<unsigned>(month)},
                                             c::day{static_cast<unsigned>(day)}}};
    const c::sys_seconds moment = days + c::hours{hour} + c::minutes{minute} + c::seconds{second} + c::seconds{seconds};
    // floor goes to the earlier day, so the time of day left over is not negative even for
    // negative seconds: midnight minus 1 gives 23:59:59 of the day before. Forwards,
    // 31-12-2021#23:59:50 plus 15 gives 01-01-2022#00:00:05.
    const c::sys_days dayOf = c::floor<c::days>(moment);
    const c::year_month_day ymd{dayOf};
    const c::hh_mm_ss clock{moment - dayOf};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

std::string DateTime::ToString() const {
    return fmt::format("{:02}-{:02}-{:04}#{:02}:{:02}:{:02}", day, month, year, hour, minute, second);
}

DateTime DeviceDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 121 and 2 become 2021 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
