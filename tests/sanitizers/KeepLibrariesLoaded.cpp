// Linked into the executable and the test programs of the sanitizer build only. SDL unloads the
// X11 and OpenGL libraries (and with them the Mesa driver) before exit; LeakSanitizer then no
// longer scans their data, reports everything they still hold as leaked and cannot name the
// library it came from, so no suppression can match. Keeping every library mapped avoids both.
extern "C" int dlclose(void*) { return 0; }
