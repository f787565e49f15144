<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Journal des défauts de la boîte de vitesses -->
<arbdiag numfich=menu0045>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=993000>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<exec>
<lecturezi>
<par>
<phrase code=993001>
</phrase>
</par>
<etat>
<arret>
<par>
<phrase code=960103>
</phrase>
</par>
</arret>
<nonreco>
<par>
<phrase code=993008>
</phrase>
</par>
</nonreco>
<erreur>
<par>
<phrase code=993009>
</phrase>
</par>
</erreur>
</etat>
<famille>BVM
</famille>
<typemoteur>QV10
</typemoteur>
</lecturezi>
</exec>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<exec>
<lecturedef>
<par>
<phrase code=993002>
</phrase>
</par>
<def typedef=0J caract=Z famille=BVM numfich=menu0004>
<par>
<phrase code=993003>
</phrase>
</par>
</def>
<def typedef=12 caract=Z famille=BVM numfich=menu0004>
<par>
<phrase code=993004>
</phrase>
</par>
</def>
<def typedef=16 caract=Z famille=BVM numfich=menu0004>
<par>
<phrase code=993005>
</phrase>
</par>
</def>
<def typedef=1A caract=Z famille=BVM numfich=menu0004>
<par>
<phrase code=993006>
</phrase>
</par>
</def>
</lecturedef>
</exec>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=993007>
</phrase>
</par>
</result>
</cel>
