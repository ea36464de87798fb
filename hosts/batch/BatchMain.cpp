// zv-batch: `zentrovel convert` as a program of its own, for the Windows
// build's checks (the same host code driving the DLL under wine).
#include "ConvertCommand.h"

int main(int argc, char **argv) { return RunConvert(argc, argv); }
