/*
 * Reads a date out of loosely written text. The text is consumed from the front: a leading
 * year-month-day is taken whole, then runs of letters or digits are sorted into month, zone, day,
 * year or time by their look and by what has already been filled in. What fits nowhere is skipped,
 * and the result is checked and moved to UTC at the end.
 */
#include "core/news/feed_date.h"

#include <algorithm>
#include <string>

#include "base/date.h"
#include "base/text.h"

namespace kestil {
namespace {

constexpr std::size_t LONGEST_DATE = 100;
constexpr int LAST_YEAR = 9999;

// In minutes east of UTC.
constexpr std::pair<std::string_view, int> ZONES[] = {
    {"edt", -240},  {"est", -300}, {"et", -300},  {"cdt", -300}, {"cst", -360}, {"ct", -360},
    {"mdt", -360},  {"mst", -420}, {"pdt", -420}, {"pst", -480}, {"pt", -480},  {"akdt", -480},
    {"akst", -540}, {"hst", -600}, {"adt", -180}, {"ast", -240}, {"bst", 60},   {"west", 60},
    {"cet", 60},    {"cest", 120}, {"eet", 120},  {"eest", 180}, {"msk", 180},  {"ist", 330},
    {"hkt", 480},   {"sgt", 480},  {"jst", 540},  {"kst", 540},  {"aest", 600}, {"aedt", 660},
    {"nzst", 720},  {"nzdt", 780}};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_letter(char c) {
    return c >= 'a' && c <= 'z';
}

// Sorts words and numbers by their looks and not by their places, which sites get wrong.
class DateScanner {
public:
    explicit DateScanner(std::string_view lower_case) : rest_(lower_case) {}

    std::optional<std::int64_t> scan() {
        // Read in advance because the general loop would take the 05 of 2024-05-06 for the day and
        // lose the month.
        if (rest_.size() > 5 && is_digit(rest_[0]) && rest_[4] == '-' && is_digit(rest_[5]))
            scan_numeric_date();
        while (!rest_.empty()) {
            if (is_letter(rest_[0])) {
                scan_word();
            } else if (is_digit(rest_[0])) {
                scan_number();
            } else if (has_time_ && (rest_[0] == '+' || rest_[0] == '-')) {
                scan_offset();
            } else {
                rest_.remove_prefix(1);
            }
        }
        if (time_.date.year < 1 || time_.date.year > LAST_YEAR || !is_valid(time_))
            return std::nullopt;
        // 10:00 EST has zone -300, so 18,000 seconds are added and it becomes 15:00 UTC. A numeric
        // offset wins over a zone name.
        return to_unix(time_) - std::int64_t{offset_.value_or(zone_)} * 60;
    }

private:
    std::string_view take_while(bool (*belongs)(char)) {
        const std::string_view run(rest_.begin(), std::ranges::find_if_not(rest_, belongs));
        rest_.remove_prefix(run.size());
        return run;
    }

    bool take(char mark) {
        const bool found = rest_.starts_with(mark);
        if (found) rest_.remove_prefix(1);
        return found;
    }

    static int value_of(std::string_view digits) {
        int value = 0;
        // Digits past the sixth are dropped, so the int cannot overflow.
        for (const char digit : digits.substr(0, 6)) value = value * 10 + (digit - '0');
        return value;
    }

    int take_number() { return value_of(take_while(is_digit)); }

    void scan_numeric_date() {
        time_.date.year = take_number();
        time_.date.month = take('-') ? take_number() : 1;
        time_.date.day = take('-') ? take_number() : 1;
    }

    void scan_word() {
        const std::string_view word = take_while(is_letter);
        // 12 am becomes 0, 12 pm stays 12 and 3 pm becomes 15.
        if (word == "am" || word == "pm") time_.hour = time_.hour % 12 + (word == "pm" ? 12 : 0);
        for (const auto& [name, minutes] : ZONES) {
            if (word == name) zone_ = minutes;
        }
        // At least three letters are needed, or the "m" of "a.m." would pass for a month.
        for (int month = 1; month <= 12 && word.size() >= 3; ++month) {
            if (to_ascii_lower(month_name(month)).starts_with(word)) time_.date.month = month;
        }
    }

    void scan_number() {
        const std::string_view digits = take_while(is_digit);
        const int value = value_of(digits);
        if (!has_time_ && take(':')) {
            has_time_ = true;
            time_.hour = value;
            time_.minute = take_number();
            if (take(':')) time_.second = take_number();
            if (time_.second == 60) time_.second = 59;  // A leap second.
            if (take('.')) take_while(is_digit);
        } else if (time_.date.day == 0 && digits.size() <= 2) {
            // In "2024 May 6" the four digits fail the length test and become the year, leaving 6
            // for the day.
            time_.date.day = value;
        } else if (time_.date.year == 0) {
            // 24 becomes 2024 and 98 becomes 1998.
            time_.date.year = digits.size() > 2 ? value : value + (value < 50 ? 2000 : 1900);
        }
    }

    // +2, +02, +0200 or +02:00.
    void scan_offset() {
        const int sign = rest_[0] == '-' ? -1 : 1;
        rest_.remove_prefix(1);
        const std::string_view digits = take_while(is_digit);
        if (digits.empty() || digits.size() > 4) return;
        const int value = value_of(digits);
        // +0530 gives 530 / 100 * 60 + 30 = 330, and +05:30 gives 5 * 60 + 30 = 330.
        const int minutes = digits.size() > 2 ? value / 100 * 60 + value % 100
                                              : value * 60 + (take(':') ? take_number() % 60 : 0);
        offset_ = sign * minutes;
    }

    std::string_view rest_;
    // A zero day or year means not found yet, which scan_number goes by.
    DateTime time_{.date = {0, 0, 0}};
    bool has_time_ = false;
    int zone_ = 0;
    std::optional<int> offset_;
};

}  // namespace

std::optional<std::int64_t> parse_feed_date(std::string_view text) {
    // The scanner holds only a view of the lower-cased temporary, which lives until the end of
    // this statement, so scan() has to be called within it.
    return DateScanner(to_ascii_lower(trim(text).substr(0, LONGEST_DATE))).scan();
}

}  // namespace kestil
