// `zentrovel convert`: converts a list of instants, from the arguments or
// one per input line, with the converter module, to text, TSV, CSV or JSON.
#pragma once

// Runs the subcommand; argv[0] is "convert". Returns the exit status: 0
// when every input converted, 1 when any failed, 2 on a usage error or a
// failure of the program itself.
int RunConvert(int argc, char **argv);
