// The window probe: scenarios that drive real GLUT windows and report what happened.
#ifndef TARNEL_TESTS_TOOLKIT_WINDOW_PROBE_H
#define TARNEL_TESTS_TOOLKIT_WINDOW_PROBE_H

namespace probe {

// Writes one line of the report to standard output, at once.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Events sent to the current GLUT window through the X server, so that they reach
// the program through GLUT's own event handling. state holds X modifier masks.
void sendKey(unsigned long keysym, unsigned int state);
void sendButtonPress(unsigned int button, unsigned int state);
void sendButtonRelease(unsigned int button, unsigned int state);
// A pointer move to (x, y); state holds the buttons held (Button1Mask, ...) and modifiers.
void sendMotion(int x, int y, unsigned int state);
// What a window manager sends when the user closes the window.
void sendWindowManagerClose();

// The X window of the current GLUT window, and whether an X window still exists.
unsigned long currentXWindow();
bool xWindowExists(unsigned long window);
// Red, green and blue of a pixel of the current GLUT window as the X server shows it
// (x, y from the top left), packed as 0xRRGGBB.
unsigned long shownPixel(int x, int y);

// Each scenario creates and opens its windows; the probe's main then runs the main loop.
void lifecycle();
// Ownership: a window handed over in a unique_ptr, one on the stack, one handed over twice.
void openUnique();
void openOnStack();
void openTwice();
void twoWindows();
void windowManagerClose(int windows);
void idle();
void timers();
void modifiers();
void fullScreen();
void display();
void menus();
void examinerModifiers();
void captures();

}  // namespace probe

#endif
