// A program that crashes at once: under the test prefix it must end with a
// failing status, not wait in wine's crash debugger until the time-out.
int main() { __builtin_trap(); }
