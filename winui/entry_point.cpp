// The program's entry point: hands over to the one application object.
#include <windows.h>

#include "winui/win_app.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int) {
    return winui::RunApplication(hInstance);
}
