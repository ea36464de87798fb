// zentrovel sunspots: importing a published sunspot series into the
// module's yearly.plt.
#pragma once

// Runs "zentrovel sunspots ..." with argv[0] the word "sunspots"; returns
// the exit status: 0 done, 1 failed (the message is on standard error),
// 2 a usage error.
int RunSunspotsCommand(int argc, char **argv);

// The --help text of the sunspots commands.
const char *SunspotsUsageText();
