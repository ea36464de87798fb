/*
 * Serves numbered messages as C strings, read from the language files beside the module when one
 * is first asked for. SetMessageModule merely stores the path and marks the messages as not
 * loaded, so it has to come before the first HostMessage. Loading converts each text to the
 * terminal's charset and keeps it in shared storage, while the message lists hold pointers into
 * that storage.
 */
#include "Messages.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "CodePage.h"

namespace {

std::string ModulePath;
bool Loaded = false;
std::vector<const char *> UserMessages;     // the user's language
std::vector<const char *> EnglishMessages;  // the fallback
std::deque<std::string> Storage;            // owns every text handed out; never moves them
std::string BuiltInName;

std::string ModuleFolder() {
    std::size_t slash = ModulePath.find_last_of('/');
    return slash == std::string::npos ? std::string() : ModulePath.substr(0, slash + 1);
}

// "Zentrovel" for ".../Zentrovel.so".
std::string ModuleStem() {
    std::size_t slash = ModulePath.find_last_of('/');
    std::string name = slash == std::string::npos ? ModulePath : ModulePath.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    // A dot in first place doesn't count as the start of an extension, as cutting there would
    // leave an empty name.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::vector<const char *> LoadLanguage(const char *language, const char *codePage) {
    std::vector<const char *> messages;
    std::ifstream file(ModuleFolder() + ModuleStem() + language + ".lng", std::ios::binary);
    // A file that can't be opened gives an empty list, which makes lookups fall through to the
    // next source.
    if (!file) return messages;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const std::string &message : ParseLanguageFile(content)) {
        // A deque leaves its elements in place when it grows at the end, so the pointers taken
        // here survive later loads. In a growing vector they would dangle.
        Storage.push_back(ConvertToTerminal(message, codePage));
        messages.push_back(Storage.back().c_str());
    }
    return messages;
}

void LoadMessages() {
    // Set whatever the outcome, so missing files are not looked for again at each message.
    Loaded = true;
    EnglishMessages = LoadLanguage("Eng", "IBM437");
    UserMessages = UserLanguageIsRussian() ? LoadLanguage("Rus", "IBM866") : EnglishMessages;
    BuiltInName = ModuleStem();
}

}  // namespace

bool UserLanguageIsRussian() {
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        // The first variable that isn't empty decides, even against Russian: LC_ALL=C with
        // LANG=ru_RU.UTF-8 gives false.
        if (value != nullptr && value[0] != '\0') return value[0] == 'r' && value[1] == 'u';
    }
    return false;
}

void SetMessageModule(const std::string &modulePath) {
    ModulePath = modulePath;
    Loaded = false;
}

const char *HostMessage(int id) {
    if (!Loaded) LoadMessages();
    if (id < 0) return "";
    auto index = static_cast<std::size_t>(id);
    // A shorter translation is filled up from English: if the user's file has 10 messages, id 10
    // is taken from the English list.
    if (index < UserMessages.size()) return UserMessages[index];
    if (index < EnglishMessages.size()) return EnglishMessages[index];
    if (id == 0) return BuiltInName.c_str();
    return "";
}

std::vector<std::string> ParseLanguageFile(const std::string &content, std::string *header) {
    std::vector<std::string> messages;
    std::istringstream lines(content);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        // The file is opened in binary mode, so lines ending in CR LF still carry their CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;  // blank
        if (first && line.compare(start, 10, ".Language=") == 0) {
            if (header != nullptr) *header = line.substr(start);
            first = false;
            continue;
        }
        first = false;
        if (line[start] != '"') continue;  // directives and comments
        std::size_t end = line.find_last_of('"');
        // The last quote on the line ends the message, so quotes inside it are kept. With an
        // opening quote alone, end equals start and the rest of the line is taken. An empty ""
        // still adds a message, which keeps the later ids in step.
        messages.push_back(end > start ? line.substr(start + 1, end - start - 1) : line.substr(start + 1));
    }
    return messages;
}
