// The program of a layer's link check: it links every object of one game library with
// only the libraries below it, so a call into a higher layer is an undefined reference.
int main() { return 0; }
