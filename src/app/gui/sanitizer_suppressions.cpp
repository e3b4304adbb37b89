// Under the address sanitizer the leak check runs when the program ends. The system libraries the
// windows load (D-Bus, fontconfig, Qt's own caches) keep memory for the life of the process; that
// is no leak of this program, and a check that reports it would abort every exit. The same list as
// tests/lsan.supp, built into the program so it holds however the program is started.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus\n"
         "leak:libfontconfig\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Core\n";
}
#endif
