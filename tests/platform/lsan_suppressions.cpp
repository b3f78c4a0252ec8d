// Leaks the sanitizer reports in libraries we do not own. Xlib keeps the
// strings of SDL's input context until the process ends (XCreateIC, reached
// from SDL_Init's X11 driver); only the real-key test opens X.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n";
}
