#pragma once

#include <optional>
#include <string>

// A calendar date and time of day, as the time server and the device give it.
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    bool operator==(const DateTime&) const = default;
    // The same moment `seconds` later (whole seconds; days, months and years roll over).
    DateTime PlusSeconds(long long seconds) const;
    // "05-03-2021#07:08:09", the server's own form.
    std::string ToString() const;
};

// The server's time text: day-month-year "#" hour:minute:second, each part decimal digits
// (05-03-2021#07:08:09). Empty when the text is not of that form or names a date or time that
// does not exist (31-04-2021, 29-02-2023, 24:00:00); blanks around the whole text are allowed.
std::optional<DateTime> StringToDateTime(const std::string& text);
// The device's local date and time now.
DateTime DeviceDateTime();
