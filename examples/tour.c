/* TOUR: one screen of every drawing call -- line styles, the current position, shapes, the
   fill patterns, a flood fill, images put five ways, a clipped viewport and the palette.
   After a key, an animation on two pages in 640 x 350: each frame is drawn on the hidden
   page, then shown whole. A key ends it, or its sixtieth frame. */
#include <graphics.h>
#include <conio.h>
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>

static void lines(void)
{
    int style;
    for (style = SOLID_LINE; style <= USERBIT_LINE; style++) {
        setlinestyle(style, 0x9249, NORM_WIDTH);
        line(10, 10 + style * 8, 200, 10 + style * 8);
    }
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    line(10, 56, 200, 56);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 66, 200, 66);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

    /* A star by relative moves, then back to where it began. */
    setcolor(LIGHTGREEN);
    moveto(230, 40);
    linerel(60, 0);
    linerel(-50, 30);
    linerel(20, -50);
    linerel(20, 50);
    lineto(getx() - 50, gety() - 30);
    moverel(0, 0);
}

static void shapes(void)
{
    int tri[] = {330, 70, 370, 10, 410, 70, 330, 70};
    int zigzag[] = {420, 70, 440, 10, 460, 70, 480, 10, 500, 70};
    int star[] = {560, 10, 575, 60, 530, 30, 590, 30, 545, 60};
    struct arccoordstype ends;

    setcolor(YELLOW);
    rectangle(300, 5, 620, 75);
    drawpoly(4, tri);
    drawpoly(5, zigzag);
    setfillstyle(SOLID_FILL, LIGHTRED);
    fillpoly(5, star);

    setcolor(WHITE);
    circle(60, 130, 40);
    setcolor(LIGHTCYAN);
    arc(160, 130, 310, 180, 40);
    getarccoords(&ends);
    line(ends.xstart, ends.ystart, ends.xend, ends.yend);
    ellipse(260, 130, 0, 360, 50, 25);
    ellipse(260, 130, 45, 225, 30, 15);
    setcolor(WHITE);
    setfillstyle(HATCH_FILL, LIGHTBLUE);
    pieslice(370, 130, 30, 300, 40);
    setfillstyle(XHATCH_FILL, MAGENTA);
    sector(470, 130, -90, 90, 45, 30);
    setfillstyle(INTERLEAVE_FILL, GREEN);
    fillellipse(570, 130, 40, 30);
}

static void fills(void)
{
    char checker[8] = {0x0F, 0x0F, 0x0F, 0x0F, (char)0xF0, (char)0xF0, (char)0xF0, (char)0xF0};
    char copy[8];
    int pattern, x;

    setcolor(WHITE);
    for (pattern = EMPTY_FILL; pattern < USER_FILL; pattern++) {
        x = 10 + pattern * 52;
        setfillstyle(pattern, 1 + pattern % 14);
        bar(x, 185, x + 44, 235);
        rectangle(x, 185, x + 44, 235);
    }
    setfillpattern(checker, LIGHTMAGENTA);
    getfillpattern(copy);
    setfillpattern(copy, LIGHTMAGENTA);
    bar3d(20, 270, 80, 330, 15, 1);
    setfillstyle(CLOSE_DOT_FILL, CYAN);
    bar3d(110, 270, 170, 330, 15, 0);
}

static void flood(void)
{
    setcolor(LIGHTRED);
    rectangle(200, 260, 330, 340);
    circle(265, 300, 30);
    line(200, 260, 330, 340);
    setfillstyle(SLASH_FILL, YELLOW);
    floodfill(210, 300, LIGHTRED);
    setfillstyle(SOLID_FILL, BLUE);
    floodfill(265, 285, LIGHTRED);
}

static void images(void)
{
    unsigned size = imagesize(200, 260, 260, 300);
    void *block = malloc(size);
    int op;

    if (block == NULL)
        return;
    getimage(200, 260, 260, 300, block);
    for (op = COPY_PUT; op <= NOT_PUT; op++) {
        setfillstyle(SOLID_FILL, op + 2);
        bar(350 + op * 56, 260, 350 + op * 56 + 50, 280);
        putimage(350 + op * 56, 270, block, op);
    }
    free(block);
}

static void viewport(void)
{
    struct viewporttype vp;
    int x, y;

    setviewport(20, 360, 300, 470, 1);
    getviewsettings(&vp);
    setfillstyle(WIDE_DOT_FILL, WHITE);
    bar(0, 0, vp.right - vp.left, vp.bottom - vp.top);
    clearviewport();
    setcolor(LIGHTGREEN);
    rectangle(0, 0, vp.right - vp.left, vp.bottom - vp.top);
    circle(0, 0, 60);
    circle(vp.right - vp.left, vp.bottom - vp.top, 80);
    setcolor(getmaxcolor());
    line(-100, 50, 400, 50);
    for (x = 100; x < 180; x += 4)
        for (y = 20; y < 100; y += 4)
            putpixel(x, y, (int)getpixel(x + 1, y) ^ ((x + y) & 15));
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

static void colours(void)
{
    struct palettetype pal;
    struct linesettingstype ls;
    struct fillsettingstype fs;
    int xasp, yasp, i;

    getpalette(&pal);
    pal.colors[BROWN] = 6;             /* the EGA's dark yellow in place of brown */
    for (i = 0; i < BROWN; i++)
        pal.colors[i] = -1;            /* unchanged */
    setallpalette(&pal);
    setpalette(DARKGRAY, 24);
    setbkcolor(getbkcolor());
    getaspectratio(&xasp, &yasp);
    setaspectratio(xasp, yasp * 2);    /* circles now half as tall */
    setcolor(BROWN);
    circle(400, 420, 40);
    setaspectratio(xasp, yasp);
    getlinesettings(&ls);
    getfillsettings(&fs);
    setfillstyle(LTSLASH_FILL, getcolor());
    bar(320 + ls.thickness, 380, 360, 460);
    setfillstyle(LTBKSLASH_FILL, fs.color);
    bar(450, 380, 490, 460);
    setfillstyle(BKSLASH_FILL, DARKGRAY);
    bar(500, 380, 540, 460);
    for (i = 0; i < getpalettesize(); i++) {
        setfillstyle(SOLID_FILL, i);
        bar(560, 360 + i * 7, 630, 366 + i * 7);
    }
    setrgbpalette(getdefaultpalette()->colors[LIGHTCYAN], 160, 100, 40);
}

/* v folded into 0..span and back, as a ball bounces between two walls. */
static int bounce(int v, int span)
{
    v %= 2 * span;
    return v < span ? v : 2 * span - v;
}

static void frame_of_animation(int t)
{
    int xasp, yasp, i, x, y, r = 18;

    clearviewport();
    setcolor(WHITE);
    rectangle(0, 0, getmaxx(), getmaxy());
    settextjustify(CENTER_TEXT, TOP_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    outtextxy(getmaxx() / 2, 6, "Two pages");
    for (i = 0; i < 12; i++) {
        setfillstyle(SOLID_FILL, 1 + i % 14);
        bar(40 + i * 48, 330 - bounce(t * 4 + i * 23, 120), 70 + i * 48, 330);
    }
    getaspectratio(&xasp, &yasp);          /* round on the screen, though pixels are tall */
    x = 30 + bounce(t * 11, 580);
    y = 70 + bounce(t * 7, 120);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, LIGHTRED);
    fillellipse(x, y, r, (int)((long)r * xasp / yasp));
}

static void animation(void)
{
    int page = 1, t;

    setgraphmode(VGAMED);
    for (t = 0; t < 60 && !kbhit(); t++) {
        setactivepage(page);
        frame_of_animation(t);
        setvisualpage(page);
        page = 1 - page;
        delay(40);
    }
    if (kbhit())
        getch();
}

int main(void)
{
    int gd = DETECT, gm, err;

    initgraph(&gd, &gm, "");
    err = graphresult();
    if (err != grOk) {
        printf("Graphics error: %s\n", grapherrormsg(err));
        printf("Press any key to halt:");
        getch();
        return 1;
    }
    graphdefaults();
    setwritemode(COPY_PUT);
    cleardevice();
    lines();
    shapes();
    fills();
    flood();
    images();
    viewport();
    colours();
    setwritemode(XOR_PUT);
    line(0, 479, 639, 479);
    line(0, 479, 639, 479);             /* drawn twice: gone again */
    setwritemode(COPY_PUT);
    if (kbhit())
        getch();                        /* a key typed ahead does not end it */
    getch();
    animation();
    closegraph();
    return 0;
}
