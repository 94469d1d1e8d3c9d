#!/bin/bash
# Renders every layout headless at 480x800 and 720x1280 with the contactsheet tool, into the folder given
# (default /work/notes/shots): one picture per layout as loaded, plus views the game shows later (a board
# of the public dialog, a shop page, the continue view, the lost finish board, deeper parts of the map).
# Usage: tools/layouts/shots.sh <build-dir> [out-dir]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:?build dir}/tools/contactsheet/contactsheet
out=${2:-/work/notes/shots}
mkdir -p "$out"
shot() {  # shot <picture-name> <layout> [options...]
  local name=$1 layout=$2; shift 2
  for size in 480x800 720x1280; do
    SDL_VIDEODRIVER=dummy "$tool" shot "$root" "res/ui/$layout.ExportJson" "$out/$name-$size.png" \
      "${size%x*}" "${size#*x}" "$@" >/dev/null
  done
}
game=bg=changjing_3.png
shot startLayer startLayer bg=start_bg.png
shot levelMapLayer levelMapLayer fit=width pin=top map=page0 show=numberdi
shot levelMapLayer+middle levelMapLayer fit=width pin=top map=page0 scroll=3300 hide=tutorial
shot levelMapLayer+top levelMapLayer fit=width pin=top map=page0 scroll=9550 hide=tutorial
shot gameLayer gameLayer $game fit=width pin=floor
shot gameLayer+continue gameLayer $game fit=width pin=floor show=addskipView
shot gameLayer+tutorial gameLayer $game fit=width pin=floor show=tutorialcat
shot pauseLayer pauseLayer $game
shot finishLayer finishLayer $game
shot finishLayer+lost finishLayer $game show=failPic,levelprogress \
  hide=successPic,starPic0,starPic1,starPic2,starBack0,starBack1,starBack2,textbg,nextBtn,tocontinue
shot startGameUI startGameUI $game
shot shopUI shopUI $game
shot shopUI+props shopUI $game show=shop_page1 hide=shop_page0
shot shopUI+gold shopUI $game show=shop_page2 hide=shop_page0
shot publicUI publicUI $game
for b in meirirenwu paihangbang huayuanshuoming tiantishuoming xinnianlibao xingxingjiangli xinshoulibao; do
  shot publicUI+$b publicUI $game show=$b hide=tiliboard
done
for b in goumaimao bangzhu kefu cishuyongjin gulidenglu mianfeiyongwan huanmanhuifu; do
  shot publicUI+$b publicUI $game show=$b hide=board
done
shot publicUI+choujiang publicUI $game show=choujiang hide=board,tiliboard
shot rateUI rateUI $game
shot chapterLayer chapterLayer bg=chapter_bg.png
shot chooseLayer chooseLayer bg=choose_bg.png
shot dayrewardUI dayrewardUI $game
shot flowerLayer flowerLayer $game
shot playerHelpUI playerHelpUI $game
shot playerHelpUI+change playerHelpUI $game show=changename hide=denglu
