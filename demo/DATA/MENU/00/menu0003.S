<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<arbdiag numfich=menu0003>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=960101>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=8 destc=1>
<exec>
<lecturezi>
<par>
<phrase code=960102>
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
<phrase code=960104>
</phrase>
</par>
</nonreco>
<erreur>
<par>
<phrase code=960105>
</phrase>
</par>
</erreur>
</etat>
<famille>INJ
</famille>
<systeme>NRC16
</systeme>
<typemoteur>QV10
</typemoteur>
</lecturezi>
</exec>
</act>
<act poslig=3 poscol=1 destl=10 destc=1>
<exec>
<lecturedef>
<par>
<phrase code=960106>
</phrase>
</par>
<def typedef=00 caract=Z famille=INJ numfich=more0001>
<par>
<phrase code=11833>
</phrase>
</par>
</def>
<def typedef=21 caract=A famille=INJ numfich=menu0004>
<par>
<phrase code=8073>
</phrase>
<phrase code=8921>
</phrase>
</par>
</def>
<def typedef=22 caract=B famille=INJ numfich=menu0004>
<par>
<phrase code=52759>
</phrase>
<phrase code=8921>
</phrase>
</par>
</def>
<def typedef=31 caract=C famille=INJ numfich=menu0004>
<par>
<phrase code=58257>
</phrase>
<phrase code=82546>
</phrase>
</par>
</def>
<def typedef=40 caract=D famille=INJ numfich=menu0004>
<par>
<phrase code=10069>
</phrase>
</par>
</def>
<par>
<phrase code=960107>
</phrase>
</par>
</lecturedef>
</exec>
</act>
<test poslig=10 poscol=1 destouil=4 destouic=1 destnonl=9 destnonc=1>
<par>
<phrase code=960310>
</phrase>
</par>
</test>
<act poslig=4 poscol=1 destl=9 destc=1>
<exec>
<effacementdef>
<retour>
<ok>
<par>
<phrase code=960108>
</phrase>
</par>
</ok>
<notok>
<par>
<phrase code=960109>
</phrase>
</par>
</notok>
</retour>
</effacementdef>
</exec>
</act>
<act poslig=8 poscol=1 destl=7 destc=1>
<par>
<phrase code=960116>
</phrase>
</par>
<lectureparam>
<valeur classe=IDENTIFICATION_INJ>
</valeur>
<famille>INJ
</famille>
</lectureparam>
</act>
<act poslig=7 poscol=1 destl=3 destc=1>
<par>
<phrase code=960115>
</phrase>
</par>
<lectureparam>
<valeur classe=MESUREPARAMETRES_MOTEUR>
</valeur>
<famille>INJ
</famille>
</lectureparam>
</act>
<act poslig=9 poscol=1 destl=5 destc=1>
<par>
<phrase code=52190>
</phrase>
</par>
<lectureparam>
<valeur classe=u>
<unit>V
</unit>
</valeur>
<famille>INJ
</famille>
</lectureparam>
</act>
<test poslig=5 poscol=1 destouil=6 destouic=1 destnonl=6 destnonc=2>
<par>
<phrase code=960110>
</phrase>
</par>
<lectureparam>
<valeur classe=u>
<unit>V
</unit>
</valeur>
<famille>INJ
</famille>
<testval type=encadre>
<valeur classe=u>
<val>11
</val>
</valeur>
<valeur classe=u>
<val>15
</val>
</valeur>
</testval>
</lectureparam>
</test>
<result poslig=6 poscol=1>
<par>
<phrase code=960111>
</phrase>
</par>
</result>
<result poslig=6 poscol=2>
<par>
<phrase code=960112>
</phrase>
</par>
</result>
</cel>
