package com.vesko.qvgame;

import java.util.ArrayList;
import java.util.List;

/** The least of a Java side, which notes what the game asks of it. It lacks isDORNInstalled on purpose. */
public class QVGame {
    static final List<String> calls = new ArrayList<>();

    static native void launch();
    static native void callOut();
    static native void tick();
    static native void quit();

    static native void nativeAlipayResult(String result, int code, String message);
    static native void nativeGetHeaderImgCB(byte[] picture);
    static native String nativeGetBuglyStrValue(String key);

    static String getDeviceParams(int type) { return type == 4 ? null : "param" + type; }
    static int startAlipay(String a, String b, String c, String d, String e) { calls.add(a + b + c + d + e); return 40; }
    static int startwxpay(String a, String b, String c, String d, String e) { calls.add(a + b + c + d + e); return 2; }
    static void initThinkingData(String id, String server) { calls.add(id + server); }
    static int openBrowserURL(String url) { calls.add(url); throw new IllegalStateException("no browser"); }
    static void sendWXShareRequest(String a, String b, String c, String d, int n) { calls.add(a + b + c + d + n); }
    static void GetHeaderImg() { nativeGetHeaderImgCB(new byte[] {'p', 'n', 'g'}); }
    static boolean isKWELInstalled() { return true; }

    static void expect(Object seen, Object wanted) {
        if (!seen.equals(wanted)) throw new AssertionError("saw " + seen + ", wanted " + wanted);
    }

    static void expectCalls(String... wanted) {
        expect(calls, List.of(wanted));
        calls.clear();
    }

    public static void main(String[] libraries) throws InterruptedException {
        for (String library : libraries) System.load(library);
        expect(nativeGetBuglyStrValue("PackageName"), "");
        launch();
        expect(nativeGetBuglyStrValue("PackageName"), "com.example.lanternmarch");

        calls.clear();
        callOut();
        expectCalls("param3", "meta 将🏮 2", "abcde", "fghij", "42", "idserver", "https://example.com", "abcd1",
                "picture png", "10");

        Thread payment = new Thread(() -> nativeAlipayResult("order-7", 1, "ok"));
        payment.start();
        payment.join();
        expectCalls();
        tick();
        expectCalls("paid order-7 on main");
        quit();
    }
}

class QVUtils {
    static void qvPlatformCall(String command) { QVGame.calls.add(command); }

    static String getApplicationMetaStr(String name) {
        return name.startsWith("将") ? "meta " + name + " " + name.codePointCount(0, name.length()) : "";
    }
}
