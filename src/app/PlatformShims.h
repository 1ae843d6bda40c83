#pragma once

#include <string>

/// Closes the application at the end of this frame.
void ChessExit();

/// The player token; empty while none is held.
std::string GetClientToken();

// What an application store reports.
void buyItemResultMain(const std::string& productId, bool ok);
void sendReceiptToServerMain(const std::string& receipt);
void refreshProductListResultMain(const std::string& result);
void refreshProductListErrorMain(int code);
void restoreCompletedTransactionResultInMain(bool ok);
const char* responseToWebView();

// A shell with windows and a cursor of its own would fill these in.
inline void verifyAppResultMain(bool /*ok*/) {}
inline void StartChessTimer() {}
inline void StopChessTimer() {}
inline void UpdateChessWindow() {}
inline void ChessMin() {}
inline void ChessAddString(const std::string& /*text*/) {}
inline void ChessMoveScreen(int /*dx*/, int /*dy*/) {}
inline void ChessSetCursor(int /*shape*/) {}
inline void ChessGetCurSorPos(int& /*x*/, int& /*y*/) {}
inline void ChessOpenUrl(const std::string& /*url*/) {}
inline void SetWindowSize(int /*width*/, int /*height*/) {}
inline void ChessSetWindowSize(int /*width*/, int /*height*/) {}
inline void ChessChangeStyle(int /*style*/) {}
