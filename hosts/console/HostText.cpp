/*
 * Keeps the host's texts in two constant tables, English and Russian, and serves them from one
 * vector of wide strings filled from the table in use. A lookup uses the number of the enum value
 * as its index, so both tables must follow the order of the enum, which is checked at compile
 * time. Choosing a language refills the vector, and a lookup before that choice fills it with
 * English. Patterns with %1 to %9 are filled in on top of the same lookup.
 */
#include "HostText.h"

#include <climits>
#include <cwchar>
#include <iterator>
#include <vector>

namespace {

// The id serves the order check alone; Build copies just the text and relies on the row's
// position.
struct TextRow {
    HostText id;
    const wchar_t *text;
};

// One row a text, in the order of HostText; a new text is one more row in
// each table (the checks below catch a missing one).
constexpr TextRow English[] = {
    {HostText::MenuTitle, L"Plugins"},
    {HostText::DialogHints, L"F1 keys  Tab/Up/Down move  Enter confirm  Alt+letter jump  Esc close"},
    {HostText::MenuHints, L"F1 keys  Enter open  Up/Down choose  Esc/F10 quit"},
    {HostText::InsertMode, L"Ins"},
    {HostText::OverwriteMode, L"Ovr"},
    {HostText::TooSmallHead, L"Terminal too small:"},
    {HostText::TooSmallSizes, L"need %1x%2, have %3x%4"},
    {HostText::KeysTitle, L"Keys"},
    {HostText::KeysHelp,
     L"Tab, Down          next field or button\n"
     L"Shift+Tab, Up      previous field or button\n"
     L"Alt+letter         field or button of that letter\n"
     L"Enter              recompute from this field\n"
     L"Left, Right        move in the field\n"
     L"Home, End          start or end of the field\n"
     L"Backspace, Del     delete a character\n"
     L"Ctrl+Y             empty the field\n"
     L"Ins                insert or overwrite\n"
     L". or :             next group of a date or time\n"
     L"Ctrl+L             redraw the screen\n"
     L"Esc                close; F10 quits the menu\n"},
    {HostText::Copied, L"Copied to the clipboard (%1)."},
    {HostText::SentToTerminal, L"Sent to the terminal (OSC 52); the terminal decides whether it copies."},
    {HostText::NoWayToCopy, L"Not copied: no clipboard tool found and no terminal to send it to."},
    {HostText::CopyFailed, L"Not copied: %1."},
    {HostText::StillRunning, L"Handed to %1, which is still running."},
    {HostText::ToolFailedSentToTerminal, L"%1; sent to the terminal (OSC 52) instead."},
    {HostText::CannotStart, L"cannot start %1: %2"},
    {HostText::EndedWithStatus, L"%1 failed with exit status %2"},
    {HostText::EndedBySignal, L"%1 was ended by signal %2"},
    {HostText::BadCommand, L"the clipboard command has an unclosed quote or ends in a backslash"},
    {HostText::NotFinished, L"%1 did not read the whole text"},
};

constexpr TextRow Russian[] = {
    {HostText::MenuTitle, L"Модули"},
    {HostText::DialogHints, L"F1 клавиши  Tab/Up/Down переход  Enter ввод  Alt+буква прыжок  Esc закрыть"},
    {HostText::MenuHints, L"F1 клавиши  Enter открыть  Up/Down выбор  Esc/F10 выход"},
    {HostText::InsertMode, L"Вст"},
    {HostText::OverwriteMode, L"Зам"},
    {HostText::TooSmallHead, L"Терминал слишком мал:"},
    {HostText::TooSmallSizes, L"нужно %1x%2, есть %3x%4"},
    {HostText::KeysTitle, L"Клавиши"},
    {HostText::KeysHelp,
     L"Tab, Down          следующее поле или кнопка\n"
     L"Shift+Tab, Up      предыдущее поле или кнопка\n"
     L"Alt+буква          поле или кнопка с этой буквой\n"
     L"Enter              пересчитать от этого поля\n"
     L"Left, Right        движение в поле\n"
     L"Home, End          начало или конец поля\n"
     L"Backspace, Del     стереть символ\n"
     L"Ctrl+Y             очистить поле\n"
     L"Ins                вставка или замена\n"
     L". или :            следующая часть даты или времени\n"
     L"Ctrl+L             перерисовать экран\n"
     L"Esc                закрыть; F10 выход из меню\n"},
    {HostText::Copied, L"Скопировано в буфер обмена (%1)."},
    {HostText::SentToTerminal, L"Отправлено терминалу (OSC 52); копирует ли он, решает терминал."},
    {HostText::NoWayToCopy, L"Не скопировано: нет программы для буфера обмена и нет терминала."},
    {HostText::CopyFailed, L"Не скопировано: %1."},
    {HostText::StillRunning, L"Передано %1, программа ещё работает."},
    {HostText::ToolFailedSentToTerminal, L"%1; отправлено терминалу (OSC 52)."},
    {HostText::CannotStart, L"не запускается %1: %2"},
    {HostText::EndedWithStatus, L"%1 завершилась с кодом %2"},
    {HostText::EndedBySignal, L"%1 прервана сигналом %2"},
    {HostText::BadCommand, L"в команде буфера обмена не закрыта кавычка или в конце обратная косая черта"},
    {HostText::NotFinished, L"%1 не прочла весь текст"},
};

// Count is the last enumerator, so its value equals the number of texts before it.
constexpr auto TextCount = static_cast<std::size_t>(HostText::Count);
// InOrder reads TextCount rows through a bare pointer, which carries no length, so both tables
// must have exactly that many.
static_assert(std::size(English) == TextCount, "one English row for every host text");
static_assert(std::size(Russian) == TextCount, "one Russian row for every host text");

// The rows stand in the order of HostText.
constexpr bool InOrder(const TextRow *rows) {
    for (std::size_t i = 0; i < TextCount; ++i)
        if (static_cast<std::size_t>(rows[i].id) != i) return false;
    return true;
}
// Rows with the ids 0, 2, 1 would stop the build at i = 1. Without this check, two swapped rows
// would compile and Text would return the wrong message for both ids.
static_assert(InOrder(English) && InOrder(Russian), "host text rows in the order of HostText");

// Empty until a language is chosen or a text is first asked for; after that it holds TextCount
// strings indexed by HostText value.
std::vector<std::wstring> Selected;

void Build(const TextRow *rows) {
    // Destroys the previous strings, so a reference obtained from Text must not be kept across a
    // change of language.
    Selected.clear();
    for (std::size_t i = 0; i < TextCount; ++i) Selected.emplace_back(rows[i].text);
}

}  // namespace

void SelectHostLanguage(bool russian) { Build(russian ? Russian : English); }

// The reference points into Selected and lasts until the next Build. The id must be a real text:
// Count would index one past the end.
const std::wstring &Text(HostText id) {
    if (Selected.empty()) Build(English);
    return Selected[static_cast<std::size_t>(id)];
}

std::wstring TextWith(HostText id, std::initializer_list<std::wstring> values) {
    const std::wstring &pattern = Text(id);
    std::wstring result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A null stands for "no next character", so a '%' at the very end of a pattern is copied
        // as it is.
        wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        // '1' gives index 0 and '3' gives 2. A character below '1' makes a negative difference,
        // which turns into a huge index and is rejected by the tests below.
        auto index = static_cast<std::size_t>(next - L'1');
        // A placeholder with no matching value stays visible: with one value, "%1: %2" keeps its
        // "%2". One digit is read, so "%12" means value 1 followed by a literal 2.
        if (pattern[i] == L'%' && next >= L'1' && next <= L'9' && index < values.size()) {
            // The value is appended and not scanned again, so a "%1" inside a command name or an
            // error reason is left alone.
            result += values.begin()[index];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

bool CharsetShowsCyrillic() {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    // wcrtomb returns (size_t)-1 when the current locale's charset lacks the character. The answer
    // therefore depends on the locale in force at the call, which has to be set beforehand.
    return std::wcrtomb(bytes, L'Ж', &state) != static_cast<std::size_t>(-1);
}
