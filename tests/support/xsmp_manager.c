/* A small X session manager (XSMP, the protocol of xfce4-session and
 * ksmserver) for the tests: it runs COMMAND with SESSION_MANAGER naming it,
 * waits for the program to register, and asks it to save itself twice, as a
 * session manager does: once at once (a local save) and once as at log-out
 * (both kinds, shutdown, interaction allowed), which it then cancels, so the
 * program goes on.  After each save it prints the restart style hint the
 * program set (SmRestartStyleHint: 0 if running, 1 anyway, 2 immediately,
 * 3 never) as "save N restart-style-hint V", or "-" when the program set
 * none.  Its first line is "program PID".  It then goes on serving the
 * program until it gets SIGTERM (a program whose session manager goes away
 * ends), and exits 0; 1 on a failure or when the program ended, 2 when the
 * program did not register and save within 20 s.
 *
 *   xsmp_manager COMMAND [ARGS...]
 */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int registered;
static int saves_done;
static int saving;
static int hint = -1;
static SmsConn client;
static volatile sig_atomic_t stop;

static void on_term(int signo)
{
    (void)signo;
    stop = 1;
}

static Status register_client(SmsConn conn, SmPointer data, char *previous_id)
{
    (void)data;
    free(previous_id);
    char *id = SmsGenerateClientID(conn);
    if (!id)
        return 0;
    SmsRegisterClientReply(conn, id);
    free(id);
    client = conn;
    registered = 1;
    return 1;
}

static void interact_request(SmsConn conn, SmPointer data, int dialog_type)
{
    (void)data;
    (void)dialog_type;
    SmsInteract(conn);
}

static void interact_done(SmsConn conn, SmPointer data, Bool cancel)
{
    (void)conn;
    (void)data;
    (void)cancel;
}

static void save_yourself_request(SmsConn conn, SmPointer data, int save_type, Bool shutdown,
                                  int interact_style, Bool fast, Bool global)
{
    (void)conn;
    (void)data;
    (void)save_type;
    (void)shutdown;
    (void)interact_style;
    (void)fast;
    (void)global;
}

static void save_yourself_phase2_request(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsSaveYourselfPhase2(conn);
}

static void save_yourself_done(SmsConn conn, SmPointer data, Bool success)
{
    (void)data;
    (void)success;
    if (!saving)
        return;
    saving = 0;
    ++saves_done;
    if (hint < 0)
        printf("save %d restart-style-hint -\n", saves_done);
    else
        printf("save %d restart-style-hint %d\n", saves_done, hint);
    fflush(stdout);
    if (saves_done == 2)
        SmsShutdownCancelled(conn);
    else
        SmsSaveComplete(conn);
}

static void close_connection(SmsConn conn, SmPointer data, int count, char **reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    /* Its ICE connection is closed when reading it fails next. */
    SmsCleanUp(conn);
    if (conn == client)
        client = NULL;
}

static void set_properties(SmsConn conn, SmPointer data, int count, SmProp **props)
{
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i) {
        if (strcmp(props[i]->name, SmRestartStyleHint) == 0 && props[i]->num_vals > 0 &&
            props[i]->vals[0].length > 0)
            hint = ((unsigned char *)props[i]->vals[0].value)[0];
        SmFreeProperty(props[i]);
    }
    free(props);
}

static void delete_properties(SmsConn conn, SmPointer data, int count, char **names)
{
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

static void get_properties(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsReturnProperties(conn, 0, NULL);
}

static Status new_client(SmsConn conn, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks,
                         char **failure)
{
    (void)data;
    (void)failure;
    (void)conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = register_client;
    callbacks->interact_request.callback = interact_request;
    callbacks->interact_done.callback = interact_done;
    callbacks->save_yourself_request.callback = save_yourself_request;
    callbacks->save_yourself_phase2_request.callback = save_yourself_phase2_request;
    callbacks->save_yourself_done.callback = save_yourself_done;
    callbacks->close_connection.callback = close_connection;
    callbacks->set_properties.callback = set_properties;
    callbacks->delete_properties.callback = delete_properties;
    callbacks->get_properties.callback = get_properties;
    return 1;
}

/* No ICE authentication: the test's programs are the user's own. */
static Bool any_host(char *host)
{
    (void)host;
    return True;
}

#define MAX_CONNS 16

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: xsmp_manager COMMAND [ARGS...]\n");
        return 1;
    }
    char error[256];
    if (!SmsInitialize("plivona-test", "1.0", new_client, NULL, any_host, sizeof error, error)) {
        fprintf(stderr, "xsmp_manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = NULL;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        fprintf(stderr, "xsmp_manager: cannot listen: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], any_host);
    char *address = IceComposeNetworkIdList(count, listeners);
    setenv("SESSION_MANAGER", address, 1);
    free(address);

    signal(SIGPIPE, SIG_IGN);
    signal(SIGTERM, on_term);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        perror("xsmp_manager: exec");
        _exit(127);
    }
    printf("program %d\n", (int)child);
    fflush(stdout);

    IceConn conns[MAX_CONNS];
    int nconns = 0;
    const time_t deadline = time(NULL) + 20;
    int status = 2;
    while (!stop && (saves_done == 2 || time(NULL) < deadline)) {
        if (saves_done == 2)
            status = 0;
        if (registered && !saving && client && saves_done < 2) {
            hint = -1;
            saving = 1;
            if (saves_done == 0)
                SmsSaveYourself(client, SmSaveLocal, False, SmInteractStyleNone, False);
            else
                SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
        }
        struct pollfd fds[MAX_CONNS + 8];
        int n = 0;
        for (int i = 0; i < count && n < 8; ++i)
            fds[n++] = (struct pollfd){IceGetListenConnectionNumber(listeners[i]), POLLIN, 0};
        const int firstConn = n;
        for (int i = 0; i < nconns; ++i)
            fds[n++] = (struct pollfd){IceConnectionNumber(conns[i]), POLLIN, 0};
        if (poll(fds, n, 200) < 0)
            continue;
        for (int i = 0; i < firstConn; ++i) {
            if (!(fds[i].revents & POLLIN) || nconns == MAX_CONNS)
                continue;
            IceAcceptStatus accepted;
            IceConn conn = IceAcceptConnection(listeners[i], &accepted);
            if (!conn)
                continue;
            IceConnectStatus state;
            while ((state = IceConnectionStatus(conn)) == IceConnectPending)
                IceProcessMessages(conn, NULL, NULL);
            if (state == IceConnectAccepted)
                conns[nconns++] = conn;
            else
                IceCloseConnection(conn);
        }
        for (int i = firstConn; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            const int k = i - firstConn;
            if (IceProcessMessages(conns[k], NULL, NULL) == IceProcessMessagesIOError) {
                IceSetShutdownNegotiation(conns[k], False);
                IceCloseConnection(conns[k]);
                conns[k] = NULL;
            }
        }
        int kept = 0;
        for (int i = 0; i < nconns; ++i)
            if (conns[i])
                conns[kept++] = conns[i];
        nconns = kept;
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "xsmp_manager: the program ended\n");
            return 1;
        }
    }
    if (status == 2 && !stop)
        fprintf(stderr, "xsmp_manager: %s within 20 s\n",
                registered ? "the program did not finish its saves" : "no program registered");
    return status;
}
