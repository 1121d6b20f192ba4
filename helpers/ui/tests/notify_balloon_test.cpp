// Desktop notices against a notification service of the test's own on a private session bus.
#include <gmock/gmock.h>
#include <gio/gio.h>

#include <mutex>
#include <thread>

#include "helpers/ui/notify_balloon.h"

namespace zf {
namespace {

// Exercises the balloon queue end to end over D-Bus, with a small notification service that
// records what it is asked to show. The service runs on its own thread and appends each request
// under FLock, while the test thread reads copies of the records. Close and Click send signals
// back over the bus, and WaitShown iterates the default main context so that the balloon can react
// to them. The order matters: the bus comes up first, then the service must own its name, and then
// the balloon is made.
struct TShown {
    uint32_t Id;
    std::string Icon, Title, Body;
    int Timeout;
};

// org.freedesktop.Notifications, served from a thread of its own so that the client may call it synchronously.
class TFakeNotifications {
public:
    // Returns once the name is owned or refused. The predicate covers a callback that fires before
    // the wait begins. Both callbacks are dispatched from inside the main loop, so FLoop and
    // FConnection are already set when the constructor returns.
    explicit TFakeNotifications(const std::string& address) : FAddress(address) {
        FThread = std::thread([this] { Run(); });
        std::unique_lock lock(FLock);
        FReady.wait(lock, [this] { return FOwned || FFailed; });
    }
    // Quitting the loop from another thread is allowed in GLib. The join lets Run release the name
    // and the connection before the members it uses are destroyed.
    ~TFakeNotifications() {
        g_main_loop_quit(FLoop);
        FThread.join();
    }
    bool Ready() const { return FOwned; }
    // Returns a copy, so the caller can walk the list while the service thread goes on appending.
    std::vector<TShown> Shown() {
        std::lock_guard guard(FLock);
        return FShown;
    }
    std::vector<uint32_t> Closed() {
        std::lock_guard guard(FLock);
        return FClosed;
    }
    // What the desktop says when the user closes, lets expire (reason 1, 2 dismissed) or clicks a notice.
    void Close(uint32_t id, uint32_t reason) { Emit("NotificationClosed", g_variant_new("(uu)", id, reason)); }
    void Click(uint32_t id) { Emit("ActionInvoked", g_variant_new("(us)", id, "default")); }

private:
    // Called on the test thread, which GDBusConnection permits. A null destination broadcasts the
    // signal, and the emit call takes over the floating reference of parameters.
    void Emit(const char* signal, GVariant* parameters) {
        g_dbus_connection_emit_signal(FConnection, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", signal, parameters, nullptr);
        // Blocks until the signal has been written out, so that a following wait does not start
        // with it still queued here.
        g_dbus_connection_flush_sync(FConnection, nullptr, nullptr);
    }

    // Runs on the service thread, because the object is registered while that thread's own context
    // is the default one.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<TFakeNotifications*>(data);
        std::lock_guard guard(self->FLock);
        if (g_strcmp0(method, "Notify") == 0) {
            const gchar *app, *icon, *title, *body;
            guint32 replaces;
            gint32 timeout;
            // "&s" borrows the strings from parameters, so they are valid only during this call;
            // TShown keeps copies. The actions array and the hints dictionary are skipped by
            // passing nullptr.
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &title, &body, nullptr, nullptr,
                          &timeout);
            // The first id is 1. The replaces argument is not looked at, so each Notify adds a new
            // record with a new id.
            uint32_t id = ++self->FLastId;
            self->FShown.push_back({id, icon, title, body, timeout});
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else {
            // CloseNotification is the one other method in the registered interface, so its single
            // "u" argument is what arrives here.
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            self->FClosed.push_back(id);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    void Run() {
        GMainContext* context = g_main_context_new();
        // Must come before the object is registered and the name requested: GDBus delivers their
        // callbacks to the context that is the thread default at that moment.
        g_main_context_push_thread_default(context);
        FLoop = g_main_loop_new(context, FALSE);
        // The message bus flag makes the connection introduce itself to the bus daemon and receive
        // a unique name, without which it could not own a well-known one.
        FConnection = g_dbus_connection_new_for_address_sync(
            FAddress.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "</interface></node>",
            nullptr);
        static const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
        g_dbus_connection_register_object(FConnection, "/org/freedesktop/Notifications", node->interfaces[0],
                                          &vtable, this, nullptr, nullptr);
        guint owner = g_bus_own_name_on_connection(
            FConnection, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer data) {
                auto* self = static_cast<TFakeNotifications*>(data);
                std::lock_guard guard(self->FLock);
                self->FOwned = true;
                self->FReady.notify_all();
            },
            [](GDBusConnection*, const gchar*, gpointer data) {
                auto* self = static_cast<TFakeNotifications*>(data);
                std::lock_guard guard(self->FLock);
                self->FFailed = true;
                self->FReady.notify_all();
            },
            this, nullptr);
        // The name callbacks are dispatched from here, and so the constructor waiting on FReady
        // goes on only after this loop has started.
        g_main_loop_run(FLoop);
        g_bus_unown_name(owner);
        g_dbus_node_info_unref(node);
        g_object_unref(FConnection);
        g_main_loop_unref(FLoop);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::string FAddress;
    std::thread FThread;
    std::mutex FLock;
    std::condition_variable FReady;
    bool FOwned = false, FFailed = false;
    // Created on the service thread, and used by the test thread only after the constructor's wait
    // has ended.
    GMainLoop* FLoop = nullptr;
    GDBusConnection* FConnection = nullptr;
    uint32_t FLastId = 0;
    std::vector<TShown> FShown;
    std::vector<uint32_t> FClosed;
};

class NotifyBalloonTest : public ::testing::Test {
protected:
    // One bus serves the whole suite, while SetUp connects a new service to it for each test, so
    // ids and records start afresh.
    static void SetUpTestSuite() {
        Bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(Bus); // sets the session bus address for the process
    }
    static void TearDownTestSuite() {
        g_test_dbus_down(Bus);
        g_object_unref(Bus);
    }
    void SetUp() override {
        FServer = std::make_unique<TFakeNotifications>(g_test_dbus_get_bus_address(Bus));
        ASSERT_TRUE(FServer->Ready());
        FBalloon = MakeOwned<TNotifyBalloon>();
    }
    // The balloon goes first, while the service is still there to answer whatever it sends on the
    // way out.
    void TearDown() override {
        FBalloon.reset();
        FServer.reset();
    }

    // Lets the bus's signals reach the balloon until shown notices number count.
    bool WaitShown(size_t count) {
        // The deadline of five seconds turns a notice that never comes into a failed assertion
        // instead of a hang.
        gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        while (FServer->Shown().size() < count && g_get_monotonic_time() < end) {
            // FALSE makes each iteration non-blocking; the inner loop drains what is pending, then
            // the short sleep gives the service thread time to run.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            g_usleep(2000);
        }
        return FServer->Shown().size() >= count;
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const TShown& s : FServer->Shown()) titles.push_back(s.Title);
        return titles;
    }

    static GTestDBus* Bus;
    std::unique_ptr<TFakeNotifications> FServer;
    Owned<TNotifyBalloon> FBalloon;
};

GTestDBus* NotifyBalloonTest::Bus = nullptr;

TEST_F(NotifyBalloonTest, AMessageIsShownAtOnceCutToTheShellsLimitsAndAsPlainText) {
    std::string longText(600, 'x'), longTitle(200, 'T');
    FBalloon->AddBalloon(longTitle, "<b>" + longText, nullptr, 7000, nbiWarning, 2);
    ASSERT_TRUE(WaitShown(1));
    TShown shown = FServer->Shown()[0];
    EXPECT_EQ(shown.Title, std::string(127, 'T'));
    // "<b>" and 508 letters make the 511 characters. Escaping comes after the cut, so the three
    // characters of the tag grow to nine and the body sent is 517 long.
    EXPECT_EQ(shown.Body, "&lt;b&gt;" + std::string(508, 'x')); // 511 characters, then escaped
    EXPECT_EQ(shown.Icon, "dialog-warning");
    EXPECT_EQ(shown.Timeout, 7000);
    EXPECT_TRUE(FBalloon->IconShown());
    // The cut applies to what is sent; the queued message keeps its full 200-character title.
    EXPECT_EQ(FBalloon->Current()->Title(), longTitle);
}

// Mode 2 appends, mode 1 inserts right behind the current message and mode 0 takes the current
// one's place. With A showing, the queue becomes A B C and then A D B C. Closing A shows D, E
// pushes D out, and B and C follow.
TEST_F(NotifyBalloonTest, ModesOrderTheQueue) {
    FBalloon->AddBalloon("A", "a");
    ASSERT_TRUE(WaitShown(1));
    FBalloon->AddBalloon("B", "b", nullptr, 5000, nbiInfo, 2);
    FBalloon->AddBalloon("C", "c", nullptr, 5000, nbiInfo, 2);
    FBalloon->AddBalloon("D", "d", nullptr, 5000, nbiInfo, 1); // next after A
    EXPECT_EQ(Titles(), std::vector<std::string>{"A"});

    FServer->Close(FServer->Shown().back().Id, 2);
    ASSERT_TRUE(WaitShown(2));
    EXPECT_EQ(Titles().back(), "D");

    FBalloon->AddBalloon("E", "e", nullptr, 5000, nbiError, 0); // replaces D at once
    ASSERT_TRUE(WaitShown(3));
    EXPECT_EQ(Titles().back(), "E");
    // Replacing D withdraws it through CloseNotification. A, which the desktop closed itself, must
    // not be in this list.
    EXPECT_THAT(FServer->Closed(), ::testing::ElementsAre(FServer->Shown()[1].Id));

    FServer->Close(FServer->Shown().back().Id, 1); // expired
    ASSERT_TRUE(WaitShown(4));
    FServer->Close(FServer->Shown().back().Id, 2);
    ASSERT_TRUE(WaitShown(5));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "D", "E", "B", "C"}));

    // A late word about a notice no longer shown changes nothing.
    FServer->Close(FServer->Shown()[0].Id, 2);
    FServer->Close(FServer->Shown().back().Id, 2);
    // No further notice is expected, so there is no count for WaitShown to wait for; the context
    // is iterated for 300 ms to let both signals arrive.
    gint64 end = g_get_monotonic_time() + 300 * 1000;
    while (g_get_monotonic_time() < end) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(FBalloon->Queue()->Count(), 0);
    EXPECT_FALSE(FBalloon->IconShown());
}

TEST_F(NotifyBalloonTest, AClickCallsTheMessagesHandlerOnceThenTheNextAppears) {
    int clicks = 0;
    TObject* sender = nullptr;
    FBalloon->AddBalloon("first", "1", [&](TObject* s) {
        ++clicks;
        sender = s;
    });
    FBalloon->AddBalloon("second", "2");
    ASSERT_TRUE(WaitShown(1));
    FServer->Click(FServer->Shown()[0].Id);
    // Two signals now name the same id. The queue must advance once and the handler must run once,
    // or "second" would be skipped or clicks would be 2.
    FServer->Close(FServer->Shown()[0].Id, 2); // the desktop closes a clicked notice too
    ASSERT_TRUE(WaitShown(2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, FBalloon.get());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace zf
