#pragma once
// The request handler of TcvHTTPServer: maps the request path to a file below the server's root folder
// (the default documents for the bare root) and answers with the file and its MIME type. Requests never
// leave the root: ".." is removed from the path, and a file whose real path (links resolved) lies outside
// the root is not served.

#include "transfer/server/http_request.h"

namespace zf {

class TcvHTTPServerDocumentClientRequestHandler : public TcvHTTPServerClientBaseRequestHandler {
    ZF_CLASS(TcvHTTPServerDocumentClientRequestHandler, TcvHTTPServerClientBaseRequestHandler)
public:
    ~TcvHTTPServerDocumentClientRequestHandler() override;
    int HandleRequest(std::unique_ptr<TStream>& body) override;
    void ParseURI() override;
    virtual int ServeFile(std::unique_ptr<TStream>& body, const std::string& fileName);

    // The root folder of the request, with its trailing "/".
    const std::string& Root() const { return FRoot; }

private:
    std::string FRoot;
    // The file HandleRequest found servable, opened while it was checked, until ServeFile takes it.
    int FOpened = -1;
    std::string FOpenedName;
};

} // namespace zf
