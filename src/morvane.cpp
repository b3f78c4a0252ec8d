// Entry point. The main flow is built in its own change.
int main() { return 1; }
