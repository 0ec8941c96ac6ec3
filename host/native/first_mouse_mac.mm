// Makes the web views of the floating annotation windows take the first click: a click into one
// of them while another application is active both activates the window and reaches the page.
// Only web views that were marked answer yes; every other view keeps the system's answer.

#import <AppKit/AppKit.h>
#import <CoreFoundation/CoreFoundation.h>
#import <WebKit/WebKit.h>
#include <dispatch/dispatch.h>
#include <objc/runtime.h>

#include "host/native/first_mouse.h"

namespace {

// The answer WKWebView gave before ours: its own or the one it inherits from NSView.
IMP tavrelOriginalFirstMouse = nullptr;
// Its address keys the mark on a web view.
char tavrelFirstMouseKey;

BOOL tavrelAcceptsFirstMouse(id self, SEL selector, NSEvent* event) {
  if (objc_getAssociatedObject(self, &tavrelFirstMouseKey) != nil) return YES;
  return reinterpret_cast<BOOL (*)(id, SEL, NSEvent*)>(tavrelOriginalFirstMouse)(self, selector,
                                                                                 event);
}

void tavrelMarkWebviews(NSView* view) {
  if ([view isKindOfClass:[WKWebView class]]) {
    objc_setAssociatedObject(view, &tavrelFirstMouseKey, (__bridge id)kCFBooleanTrue,
                             OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  }
  // The walk runs on the UI thread, so the subview lists cannot change under it.
  for (NSView* subview in [view subviews]) tavrelMarkWebviews(subview);
}

}  // namespace

namespace tavrel {

void tavrelAcceptFirstMouse(void* window) {
  static dispatch_once_t once;
  dispatch_once(&once, ^{
    Class webViewClass = [WKWebView class];
    SEL selector = @selector(acceptsFirstMouse:);
    Method method = class_getInstanceMethod(webViewClass, selector);
    tavrelOriginalFirstMouse = method_getImplementation(method);
    // Adding succeeds when WKWebView only inherits the method, leaving NSView's untouched.
    if (!class_addMethod(webViewClass, selector, reinterpret_cast<IMP>(tavrelAcceptsFirstMouse),
                         method_getTypeEncoding(method))) {
      method_setImplementation(method, reinterpret_cast<IMP>(tavrelAcceptsFirstMouse));
    }
  });
  tavrelMarkWebviews([(__bridge NSWindow*)window contentView]);
}

}  // namespace tavrel
