#pragma once
// The handles of a client for remote files, kept in one process-wide list (RFSHandles). The protocol
// itself is not part of the system; only the handles' fields are.

#include <string>

#include "framework/xom_class.h"

namespace zf {

class TcvRFSHandle : public TXOMObject {
    ZF_CLASS(TcvRFSHandle, TXOMObject)
public:
    explicit TcvRFSHandle(TCollection* collection = nullptr) : TXOMObject(collection) {}
    TObject* Connection() const { return FConnection; }
    void SetConnection(TObject* value) { FConnection = value; }
    TObject* Stream() const { return FStream; }
    void SetStream(TObject* value) { FStream = value; }
    const std::string& Protocol() const { return FProtocol; }
    void SetProtocol(const std::string& value) { FProtocol = value; }
    const std::string& Host() const { return FHost; }
    void SetHost(const std::string& value) { FHost = value; }
    const std::string& Port() const { return FPort; }
    void SetPort(const std::string& value) { FPort = value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }

private:
    TObject* FConnection = nullptr;
    TObject* FStream = nullptr;
    std::string FProtocol = "cvrfs";
    std::string FHost;
    std::string FPort = "1501";
    std::string FFileName;
};

class TcvRFSHandles : public TXOMClass {
    ZF_CLASS(TcvRFSHandles, TXOMClass)
public:
    explicit TcvRFSHandles(TPersistent* owner = nullptr, const std::string& name = "");
    TcvRFSHandle* Items(int index) const override { return static_cast<TcvRFSHandle*>(TXOMClass::Items(index)); }
    TcvRFSHandle* Add() override { return static_cast<TcvRFSHandle*>(TXOMClass::Add()); }
};

// The one list; made by InitRFSHandles (a second call keeps it), freed by DoneRFSHandles.
TcvRFSHandles* RFSHandles();
void InitRFSHandles();
void DoneRFSHandles();

} // namespace zf
