// Imports the fixture DLL; the import check must refuse this exe.
extern "C" __attribute__((dllimport)) int QuirtleImportFixture();

int main() {
    return QuirtleImportFixture() == 1 ? 0 : 1;
}
