# Turns a "tmux capture-pane -p -e" dump of a half-block picture into a PPM image (two pixels
# per cell, upper half in the foreground colour), for the README's terminal picture.
import re
import sys
data=open(sys.argv[1],encoding='utf-8').read().split('\n')
W=int(sys.argv[3]) if len(sys.argv)>3 else max(1,max(len(re.sub(r'\x1b\[[0-9;]*m','',l)) for l in data))
H=len(data)
img=[[(0,0,0)]*W for _ in range(H*2)]
for r,l in enumerate(data):
    fg=(200,200,200); bg=(0,0,0); c=0
    for tok in re.findall(r'\x1b\[[0-9;]*m|.',l):
        if tok.startswith('\x1b'):
            p=[int(x) if x else 0 for x in tok[2:-1].split(';')]
            i=0
            while i<len(p):
                if p[i]==38 and p[i+1]==2: fg=tuple(p[i+2:i+5]); i+=5
                elif p[i]==48 and p[i+1]==2: bg=tuple(p[i+2:i+5]); i+=5
                elif p[i]==0: fg=(200,200,200); bg=(0,0,0); i+=1
                elif p[i]==49: bg=(0,0,0); i+=1
                elif p[i]==39: fg=(200,200,200); i+=1
                else: i+=1
            continue
        if c<W:
            img[2*r][c]= fg if tok=='▀' else bg
            img[2*r+1][c]=bg
        c+=1
with open(sys.argv[2],'wb') as f:
    f.write(b'P6 %d %d 255\n'%(W,H*2))
    for row in img:
        for px in row: f.write(bytes(px))
