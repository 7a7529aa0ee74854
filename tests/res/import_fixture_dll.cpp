// A DLL of our own, so the import check has an exe with a non-system import to reject.
extern "C" __attribute__((dllexport)) int QuirtleImportFixture() {
    return 1;
}
