#pragma once
// PublicNotifier, the program-wide notifier, and the routines that broadcast on it. Each routine does
// nothing (or answers false) while PublicNotifier does not exist.

#include "framework/notifier.h"

namespace zf {

// The program-wide notifier ("PublicNotifier"); nullptr before InitXomNotifierGlobals and after
// DoneXomNotifierGlobals.
TxomNotifier* PublicNotifier();

// Makes PublicNotifier and the receiver through which the framework threads hear "Application.Terminate";
// safe to call again. The program calls it at start; a receiver made without notifier calls it too.
void InitXomNotifierGlobals();
// Frees PublicNotifier (its receivers then listen to nothing until given a notifier again).
void DoneXomNotifierGlobals();

void PublicBroadcast(TObject* sender, const std::string& command, TcvElement* data);
void PublicBroadcastText(TObject* sender, const std::string& command, const std::string& text);
void PublicBroadcastQuick(TObject* sender, const std::string& command, void* data1, void* data2,
                          const std::string& pairs);
void PublicBroadcastObject(TObject* sender, const std::string& command, void* data1, void* data2,
                           void* data3);
void PublicBroadcastObjectText(TObject* sender, const std::string& command, void* data1, void* data2,
                               void* data3, const std::string& text);
// Data2 and Data3 stay nil.
void PublicBroadcastObjectVariant(TObject* sender, const std::string& command, void* data1,
                                  const Variant& value);
bool PublicBroadcastRequest(TObject* sender, const std::string& command, TcvElement* data);
// A request with a fresh empty element. Returns whether it was handled; then answer is the element's
// child "result" as a Boolean (false without that child), otherwise false.
bool PublicBroadcastRequestQuick(TObject* sender, const std::string& command, bool& answer);

} // namespace zf
