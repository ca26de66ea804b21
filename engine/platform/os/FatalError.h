#pragma once
// The one way out for unrecoverable errors.
//
// FatalError logs "Fatal error" and the message, leaves fullscreen, shows the
// message in a zenity error dialog titled "Fatal error" (logging "ERROR:
// zenity not found; unable to show dialog" when zenity cannot be started),
// flushes the log, resets the display, shuts SDL down, runs the exit hook and
// exits with status 255. It never returns. A fatal error raised while one is
// already being handled logs its message and exits at once with 255.

[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Names the file a loader is reading, for fatal errors whose text does not:
// while the object lives, a fatal error whose message does not contain name
// first logs "<prefix>: error in file <path>". Scopes nest; the innermost
// counts. The texts are not copied and must outlive the object. One thread
// only (each thread has its own).
class FatalErrorFile {
public:
    FatalErrorFile(const char* prefix, const char* path, const char* name);
    ~FatalErrorFile();
    FatalErrorFile(const FatalErrorFile&) = delete;
    FatalErrorFile& operator=(const FatalErrorFile&) = delete;
    // True while a scope names a file on this thread.
    static bool AnyInScope();

private:
    const char* m_prefix;
    const char* m_path;
    const char* m_name;
    FatalErrorFile* m_outer;
    friend void FatalError(const char* format, ...);
};

// For fuzz targets and tests only: a hook that FatalError calls with the
// formatted message (cut to 1023 characters) before it logs anything, shows a
// dialog or exits. A hook that jumps out (longjmp) turns the fatal error into
// an ordinary outcome: the re-entry guard is already reset then, so later
// fatal errors take the same road. A hook that returns lets the normal fatal
// path run on. Null (the default) removes it.
using FatalErrorHook = void (*)(const char* message);
void SetFatalErrorHook(FatalErrorHook hook);

// The last steps of FatalError: flush, display reset, SDL shutdown, exit hook, exit(-1).
[[noreturn]] void FatalQuit();

// Logs "ASSERTION FAILED (%s:%d):\n  %s"; returns 2 when the platform's
// assertion flag is set, else 1.
int ReportAssertion(const char* expression, const char* file, int line);
void SetAssertionMode(bool enabled);

// Shows text in a blocking zenity error dialog with the given title (null:
// zenity's own); returns
// zenity's exit status (127 when it could not be started).
int ShowErrorDialog(const char* title, const char* text);
