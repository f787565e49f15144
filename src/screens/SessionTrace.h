#pragma once
// The request dispatcher's session-trace manager, reached as the screens and the shell reach
// it: through the application object (mirvanApp) of a window.
class CTraceManager;
class TWindow;

// Null when the window belongs to no mirvanApp or the application has no dispatcher.
CTraceManager* SessionTraceManager(const TWindow* window);
