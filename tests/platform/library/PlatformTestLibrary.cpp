// Exports for the dynamic-library tests.
extern "C" int velontraTestAnswer() {
    return 42;
}
