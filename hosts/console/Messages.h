// The module's messages for GetMsg, from its language files.
//
// The files lie beside the module, named <module name><language>.lng
// (ZentrovelEng.lng, ZentrovelRus.lng): a first line ".Language=...", then
// one message a line in double quotes, message 0 first; blank lines do not
// count. They are in the console code page of their language (437, 866)
// and are converted to the terminal's charset as they are read.
#pragma once

#include <string>
#include <vector>

// True when the user's language is Russian: the first of LC_ALL,
// LC_MESSAGES and LANG that is set begins with "ru".
bool UserLanguageIsRussian();

// Names the module whose language files GetMsg reads (its full path). The
// files are read at the first HostMessage call.
void SetMessageModule(const std::string &modulePath);

// Returns message `id`: from the user's language file, else from the
// English one, else, for message 0, the module's name. The text stays valid
// until the program ends. Unknown ids give "".
const char *HostMessage(int id);

// Parses the text of one language file: returns its messages, in file order,
// still in the file's code page. `header` receives the ".Language=" line.
std::vector<std::string> ParseLanguageFile(const std::string &content, std::string *header = nullptr);
