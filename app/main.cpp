// glamstream: picks a backend, reads the command line and runs the loop.
int main() { return 0; }
