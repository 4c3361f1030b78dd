/* A UI Automation client through UIAutomationCore's flat API, as a screen reader reads a
 * window: the element of the top-level window titled ARGUMENT, its name, control type and
 * class name, one "property=value" line each. Status 0 when the element answered, 1 when no
 * such window appeared within ten seconds, 2 when UI Automation gave no element.
 *
 * C, not C++: the UI Automation headers are Wine's (MinGW-w64's lack the client functions),
 * and one of their parameters is named "new". */
#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <stdio.h>
#include <uiautomation.h>

static void print_property(HUIANODE node, const char* name, PROPERTYID id) {
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = UiaGetPropertyValue(node, id, &value);
    if (FAILED(hr)) {
        printf("%s=(error 0x%08lx)\n", name, (unsigned long)hr);
    } else if (V_VT(&value) == VT_BSTR) {
        printf("%s=%ls\n", name, V_BSTR(&value));
    } else if (V_VT(&value) == VT_I4) {
        printf("%s=%ld\n", name, (long)V_I4(&value));
    } else {
        printf("%s=(variant type %d)\n", name, (int)V_VT(&value));
    }
    VariantClear(&value);
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: uia_client TITLE\n");
        return 64;
    }
    HWND window = NULL;
    for (int i = 0; i < 200 && window == NULL; ++i) {
        window = FindWindowW(NULL, argv[1]);
        if (window == NULL) {
            Sleep(50);
        }
    }
    if (window == NULL) {
        fprintf(stderr, "no window titled %ls\n", argv[1]);
        return 1;
    }
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    HUIANODE node = NULL;
    HRESULT hr = UiaNodeFromHandle(window, &node);
    if (FAILED(hr) || node == NULL) {
        fprintf(stderr, "UiaNodeFromHandle: error 0x%08lx\n", (unsigned long)hr);
        CoUninitialize();
        return 2;
    }
    print_property(node, "name", UIA_NamePropertyId);
    print_property(node, "control type", UIA_ControlTypePropertyId);
    print_property(node, "class name", UIA_ClassNamePropertyId);
    fflush(stdout);
    UiaNodeRelease(node);
    CoUninitialize();
    return 0;
}
