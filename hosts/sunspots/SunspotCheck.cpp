/*
 * Finds out which years the module shows and explains the first line of a data file that is left
 * out. AskShownYears drives the dialog with a handler that types one year per showing and reads
 * the answer at the next one, filling a map of years. DiagnoseSunspotFile splits the file's bytes
 * into record lines, compares their years with that map and collects notes. For the first line
 * without a shown year it calls CauseFor, which tries the possible causes in order. The lines and
 * tokens are views into the caller's bytes, which must outlive them.
 */
#include "SunspotCheck.h"

#include <optional>

#include "DialogDriver.h"
#include "SunspotSeries.h"

namespace {

// Compared with the field's untrimmed text, so the leading blank is part of the match.
constexpr std::string_view NoData = " NO DATA";
constexpr char EndOfFileMark = '\x1A';  // Ctrl-Z: the module reads nothing after it
const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Without the cast, bytes above 127 would be negative where char is signed and would pass as
// blanks. Control characters count as blank, Ctrl-Z (26) among them, so a line holding only that
// is no record.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
    return text;
}

// Reads a whole number, optionally signed; false for anything else.
bool ReadWholeNumber(std::string_view text, std::int64_t &value) {
    std::size_t i = 0;
    bool negative = false;
    // The increment steps past either sign, while only "-" sets the flag.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Refuses an empty text or a lone sign, and more than ten digits, so that the number cannot
    // overflow 64 bits. On failure `value` keeps what it had.
    if (i == text.size() || text.size() - i > 10) return false;
    std::int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    value = negative ? -number : number;
    return true;
}

// The year in the DateUTC field's text "dd.mm.yyyyy".
std::optional<std::int64_t> ShownUtcYear(std::string_view date) {
    std::int64_t year = 0;
    // "dd.mm." takes six characters and the year field the other five, padded with a blank where
    // needed: "01.01. 1700" gives " 1700", then 1700.
    if (date.size() != 11 || !ReadWholeNumber(TrimBlanks(date.substr(6)), year)) return std::nullopt;
    return year;
}

// The blank-separated tokens of a line.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    // The inner loops do the advancing. Blanks at the end of the line leave i equal to start, and
    // no empty token is added.
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && IsBlankByte(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !IsBlankByte(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool HasLetter(std::string_view text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// A value token as a number reads: digits with at most one ".", signed.
bool LooksNumeric(std::string_view token) {
    // At least one digit is needed: "-.5" passes, while "." and "1e5" do not.
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : token) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

// `number` counts the blank lines too, as an editor does. `text` must stay a view into the file's
// bytes, byte-order mark included, because CauseFor compares its address with the position of the
// Ctrl-Z.
struct Line {
    int number;
    std::string_view text;
};

// Why the module does not show the year of `line`, the first such line.
std::string CauseFor(const std::vector<Line> &records, std::size_t index, std::string_view bytes, bool lfOnly) {
    // The order of the tests decides the answer when several causes apply: those that affect the
    // reading of the whole file come before those in the line's own year and value, and the
    // general ones come last.
    const Line &line = records[index];
    std::vector<std::string_view> tokens = Tokens(line.text);
    std::int64_t year = 0;
    bool yearReads = !tokens.empty() && ReadWholeNumber(tokens[0], year);

    std::size_t mark = bytes.find(EndOfFileMark);
    // Compares the line's end with the mark's place in the same buffer. A line over offsets 10 to
    // 15 ends at 16, so a mark at 12 is inside it; a line that ends just before the mark is not
    // affected.
    if (mark != std::string_view::npos && line.text.data() + line.text.size() > bytes.data() + mark)
        return "a Ctrl-Z (end-of-file mark) at or before this line: the module reads nothing after it";
    if (line.number == 1 && line.text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        return "a UTF-8 byte-order mark at the start of the file, which this module does not skip";
    // The index starts at 0 and skips blank lines, so index ModuleRecordLimit is the first record
    // beyond those kept.
    if (index >= ModuleRecordLimit)
        return "more than " + std::to_string(ModuleRecordLimit) + " records: the module keeps the first " +
               std::to_string(ModuleRecordLimit);
    // After a line with only "1749", the 1750 of a following "1750 80" is taken as the value of
    // 1749. Blank lines between the two do not matter, since `records` has none.
    if (index > 0 && Tokens(records[index - 1].text).size() == 1)
        return "line " + std::to_string(records[index - 1].number) +
               " has a year and no value: the module read this line's year as that value";
    if (!yearReads) {
        std::string_view first = tokens.empty() ? std::string_view() : tokens[0];
        // Tested before the comma, so that a first line such as "Year,Value" is called a header
        // and not a bad year.
        if (index == 0 && HasLetter(line.text))
            return "a header: yearly.plt has none, and a first line that is not a record ends the reading";
        if (first.find(',') != std::string_view::npos) return "a \",\" in the year: years are whole numbers";
        if (first.find('.') != std::string_view::npos)
            return "a fractional year: the module reads whole years (1700, not 1700.5)";
        return "the year \"" + PrintableLine(first) + "\" is not a whole number, which ends the reading";
    }
    if (year < FirstShownYear || year > LastShownYear)
        return "the dialog shows the years " + std::to_string(FirstShownYear) + " to " + std::to_string(LastShownYear) +
               " only";
    if (tokens.size() >= 2) {
        std::string_view value = tokens[1];
        if (value.find(',') != std::string_view::npos)
            return "a \",\" decimal separator: yearly.plt always uses \".\", whatever the locale";
        // A value with an "e" in it, such as 1e2, is not blamed here and falls through to the
        // causes below.
        if (!LooksNumeric(value) && value.find_first_of("eE") == std::string_view::npos)
            return "the value \"" + PrintableLine(value) + "\" is not a number, which ends the reading";
    }
    // Only reached when nothing in the line itself explains the gap. The first record is excluded,
    // as no line end stands between it and an earlier record.
    if (lfOnly && index > 0) return "lines that end in LF alone, which the module does not take as line ends";
    return "the module stops reading at this line or before it";
}

}  // namespace

// The handler keeps its state in these locals between showings. Every showing but the first holds
// the answer to the year typed before it, so n years take n + 1 showings. When the result is
// false, `shown` may already hold some years.
bool AskShownYears(const LoadedModule &module, ShownYears &shown, std::string &error) {
    shown.clear();
    std::int32_t next = FirstShownYear;
    std::optional<std::int32_t> asked;
    std::string yearText;
    std::string fault;
    ShowingHandler handler = [&](const DialogShowing &showing, DialogEdit &edit) {
        // The answer to the year typed at the last showing.
        if (asked) {
            std::optional<std::int64_t> utcYear = ShownUtcYear(showing.Text(ItemDateUTC));
            std::string_view wolf = showing.Text(ItemWolf);
            std::int64_t value = 0;
            // Either sign of a missing number simply leaves the year out of `shown`; it is not a
            // fault.
            if (!showing.Text(ItemMessage).empty() || wolf == NoData) {
                // No number for this year.
            } else if (utcYear != *asked) {
                // An unreadable date gives an empty optional, which never equals the year asked,
                // so it ends up here too. The check keeps a number from being filed under the
                // wrong year.
                fault = "the Year field's " + yearText + " gave the UTC date \"" +
                        std::string(showing.Text(ItemDateUTC)) + "\"";
            } else if (ReadWholeNumber(TrimBlanks(wolf), value)) {
                shown[*asked] = static_cast<std::int32_t>(value);
            } else {
                fault = "the sunspot field shows \"" + PrintableLine(wolf) + "\" for " + yearText;
            }
        }
        // Stands after the reading above, so that the last year's answer is taken before the
        // dialog is cancelled. A fault ends the questions early.
        if (next > LastShownYear || !fault.empty()) {
            edit.closeWith = DialogCancelled;
            return;
        }
        yearText = std::to_string(next);
        edit.Write(ItemYear, yearText);
        edit.closeWith = ItemYear;
        asked = next++;
    };
    if (!DriveOpening(module, handler, error)) return false;
    if (!fault.empty()) {
        error = "the module answers unexpectedly: " + fault;
        return false;
    }
    return true;
}

FileDiagnosis DiagnoseSunspotFile(std::string_view bytes, const ShownYears &shown) {
    FileDiagnosis diagnosis;
    bool hasCarriageReturn = bytes.find('\r') != std::string_view::npos;
    // A single CR anywhere in the file turns this off.
    bool lfOnly = !hasCarriageReturn && bytes.find('\n') != std::string_view::npos;

    // The record lines: those with something other than blanks. Lines end at
    // LF, CR LF or CR, as an editor shows them.
    std::vector<Line> records;
    int number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        std::string_view text = bytes.substr(start, end == std::string_view::npos ? end : end - start);
        // CR LF is passed as one line end, or each would add an empty line to the count. In "1700
        // 8\r\n1701 18" the end is at 6 and the next line starts at 8.
        start = end == std::string_view::npos ? bytes.size() : bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        ++number;
        std::string_view content = text;
        // The mark is taken off only for the blank test; the stored text keeps it, since CauseFor
        // looks for it there.
        if (number == 1 && content.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            content.remove_prefix(ByteOrderMark.size());
        if (!TrimBlanks(content).empty()) records.push_back({number, text});
    }
    diagnosis.recordLines = static_cast<int>(records.size());

    // The first record line whose year is not shown; a negative value is
    // the file's own way of saying "no data" and is only noted.
    int negativeLines = 0, firstNegative = 0;
    std::map<std::int64_t, int> firstLineOfYear;
    std::vector<std::string> repeated;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string_view text = records[i].text;
        // The mark's bytes are not blanks, so they would stick to the first token and make its
        // year unreadable.
        if (records[i].number == 1 && text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            text.remove_prefix(ByteOrderMark.size());
        std::vector<std::string_view> tokens = Tokens(text);
        std::int64_t year = 0;
        bool yearReads = !tokens.empty() && ReadWholeNumber(tokens[0], year);
        // The range is checked before the cast to 32 bits, where 4294968996 could turn into 1700.
        if (yearReads && year >= FirstShownYear && year <= LastShownYear &&
            shown.count(static_cast<std::int32_t>(year)) != 0) {
            auto [slot, added] = firstLineOfYear.emplace(year, records[i].number);
            if (!added && repeated.size() < 3)
                repeated.push_back("year " + std::to_string(year) + " stands on lines " + std::to_string(slot->second) +
                                   " and " + std::to_string(records[i].number) + ": the later one counts");
            continue;
        }
        if (yearReads && tokens.size() >= 2 && tokens[1][0] == '-' && LooksNumeric(tokens[1])) {
            if (negativeLines++ == 0) firstNegative = records[i].number;
            continue;
        }
        // Only the first finding is kept, but the loop runs on, because later lines can still add
        // to the negative and repeated ones.
        if (!diagnosis.hasUnshown) {
            diagnosis.hasUnshown = true;
            diagnosis.firstUnshown = {records[i].number, PrintableLine(records[i].text),
                                      CauseFor(records, i, bytes, lfOnly)};
        }
    }

    // A year that was shown is the evidence that the module got past the mark.
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark && !shown.empty())
        diagnosis.notes.push_back(
            "the file starts with a UTF-8 byte-order mark: this module skips it, "
            "older versions read no record of such a file");
    if (lfOnly && records.size() > 1 && !diagnosis.hasUnshown)
        diagnosis.notes.push_back(
            "lines end in LF alone: this module reads them, older versions read only the "
            "first record (zentrovel sunspots import writes CR LF)");
    if (negativeLines > 0)
        diagnosis.notes.push_back(std::to_string(negativeLines) + (negativeLines == 1 ? " line has" : " lines have") +
                                  " a negative value, shown as NO DATA (first: line " + std::to_string(firstNegative) +
                                  ")");
    for (const std::string &note : repeated) diagnosis.notes.push_back(note);
    return diagnosis;
}
