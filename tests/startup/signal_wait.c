/* Waits in sigsuspend for a timer's signal sent to the process: it must reach the thread that
   runs main, and wake it, as in a program of one thread. */
#include <dos.h>

#include <signal.h>
#include <stdio.h>
#include <sys/time.h>

static volatile sig_atomic_t rang;

static void on_alarm(int sig) {
  (void)sig;
  rang = 1;
}

int main(void) {
  struct itimerval soon = {{0, 0}, {0, 20000}};
  sigset_t alarm, before;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  sigprocmask(SIG_BLOCK, &alarm, &before);
  signal(SIGALRM, on_alarm);
  setitimer(ITIMER_REAL, &soon, 0);
  while (!rang) sigsuspend(&before);
  printf("woken\n");
  return 0;
}
