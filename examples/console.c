/* A program of the era on the console: a text screen in boxes and colours, a question read with
   scanf, a window saved and restored with gettext and puttext, then a graphics screen that
   printf writes on, and back to the text screen it left. Built as such a program was:
   wkcc examples/console.c -o console. */
#include <conio.h>
#include <dos.h>
#include <graphics.h>
#include <stdio.h>
#include <stdlib.h>

static void frame(int left, int top, int right, int bottom)
{
    int i;
    gotoxy(left, top); putch(201);
    for (i = left + 1; i < right; i++) putch(205);
    putch(187);
    for (i = top + 1; i < bottom; i++) {
        gotoxy(left, i); putch(186);
        gotoxy(right, i); putch(186);
    }
    gotoxy(left, bottom); putch(200);
    for (i = left + 1; i < right; i++) putch(205);
    putch(188);
}

static void status(const char *text)
{
    textattr(BLACK + (LIGHTGRAY << 4));
    gotoxy(1, 25);
    cprintf(" %-78s", text);
}

static void title_screen(void)
{
    textbackground(BLUE);
    clrscr();
    textcolor(YELLOW);
    frame(15, 3, 65, 9);
    gotoxy(27, 5); cprintf("W I R E K I T   C O N S O L E");
    textcolor(LIGHTCYAN);
    gotoxy(24, 7); cprintf("text, graphics and the streams");
    textcolor(WHITE + BLINK);
    gotoxy(31, 12); cprintf("* new high score *");
    status("F1 Help   Enter Continue   Esc Quit");
}

static int ask_level(void)
{
    int level = 0;
    textattr(WHITE + (BLUE << 4));
    gotoxy(20, 15);
    printf("Which level (1-9)? ");
    if (scanf("%d", &level) != 1 || level < 1 || level > 9) level = 1;
    return level;
}

static void show_help(void)
{
    static char saved[40 * 7 * 2];
    gettext(20, 16, 59, 22, saved);
    window(20, 16, 59, 22);
    textattr(BLACK + (CYAN << 4));
    clrscr();
    cputs("\r\n  Arrows move, Space fires.\r\n  Ten points a target.\r\n\r\n  Press a key.");
    window(1, 1, 80, 25);
    getch();
    puttext(20, 16, 59, 22, saved);
}

static void play(int level)
{
    int gd = DETECT, gm, i;
    char number[8];
    initgraph(&gd, &gm, "");
    if (graphresult() != grOk) return;
    setcolor(LIGHTGREEN);
    rectangle(20, 40, 619, 459);
    for (i = 0; i < level; i++) {
        setfillstyle(SOLID_FILL, LIGHTRED + i % 3);
        fillellipse(80 + i * 60, 250, 20, 20);
    }
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    setcolor(YELLOW);
    outtextxy(200, 380, "Targets cleared");
    gotoxy(3, 2);
    printf("Level %s   Score %d", itoa(level, number, 10), level * 10);
    getch();
    closegraph();
}

int main(void)
{
    int level;
    title_screen();
    level = ask_level();
    if (getch() == 0 && getch() == 59) show_help();
    play(level);
    textattr(LIGHTGREEN + (BLUE << 4));
    gotoxy(20, 18);
    cprintf("Back at the text screen, as it was left.");
    status("Game over");
    delay(500);
    return 0;
}
